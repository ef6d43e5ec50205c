#pragma once
// The entry points the program runs around the first scene, in their order, shared by every run
// (with a window or without). "Before the first scene" runs in the run's scene before the game
// scene is built; "after the first scene" after it and before the first frame.
#include "app/ravelock/game_start.h"
#include "engine/scene.h"

namespace app {

/// The mediated network's skip offset, the services' main-thread dispatcher (before any SDK
/// thread), the SDK stand-ins, the service keys and how store pages open (only logged in runs
/// without a player); a consent answer given on the command line
/// is written here.
engine::Status RunBeforeFirstScene(engine::Scene& scene, GameStart& start);
/// The services' start-up, the event tracker (ready with the services), the remote configuration client (its first
/// collection starts), then the consent dialog (open when no record answers it).
void RunAfterFirstScene(engine::Scene& scene, GameStart& start);

}  // namespace app

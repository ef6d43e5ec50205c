#pragma once
// The start-up every run of the game shares, with a window or without, in its order: find the
// content, open the data folder (saves go there from then on) and load the content; then, in the
// run's scene, apply the engine settings and build the game scene; at the end, prepare the level
// for the quit (a save still owed then makes the exit code 1). A window run opens its window between loading and
// building. Add start-up steps here, once for every run.
#include <cstddef>
#include <memory>
#include <string>

#include "app/ravelock/app_options.h"
#include "engine/platform/resources.h"
#include "engine/result.h"
#include "engine/scene.h"
#include "game/game_content.h"
#include "sdk/sdk_sim_settings.h"
#include "ui/leaderboard_content.h"

namespace app {

/// What a run has loaded before its scene exists.
struct GameStart {
  engine::Resources resources;
  std::unique_ptr<GameContent> content;
  sdk::SdkSimSettings sdkSim;
  AppOptions options;
  bool debugTools = false;    ///< --debug or game.json's "debugTools"
  bool hideSceneAds = false;  ///< debug setting: the samples paint over their ad surface (game.json)
  int firstScene = 0;         ///< build index of the scene the run starts in
  /// The samples' leaderboard (loaded with the debug tools only).
  Orvik::UI::Leaderboard::LeaderboardContent leaderboard;
};

/// Finds the content, opens the data folder and loads the content; an error names what failed.
engine::Result<GameStart> LoadGame(const AppOptions& options);
/// Applies the engine settings to scene's clock, adds the game's scenes to its SceneList and builds
/// the first one, with the start-up list around it (start_up_list.h). `start` must outlive the scene.
engine::Status BuildGame(engine::Scene& scene, GameStart& start);
/// Ends a run as a quit does: a lifted gear goes back and pending saves are written. Returns how
/// many saves are still owed (they could not be written).
std::size_t PrepareQuit();
/// Ends a game the player chose to start over: saving stops first, so nothing the going game
/// writes on its way out brings a removed file back; then it is prepared as for a quit. Returns -1.
int EndForStartOver();
/// After the game's scene is gone: removes the game's own files and loads the content afresh for
/// a new game (which starts at the first scene, the logo).
engine::Result<GameStart> StartAfresh(const AppOptions& options);
/// The exit code of a run that ended with this many saves owed; says why on stderr when any is.
int EndRun(std::size_t owedSaves);
/// Says on stderr why the game cannot run; returns the process exit code for it.
int Refuse(const std::string& message);

}  // namespace app

#pragma once
// Builds the game scene: the main camera and the game manager wired to the content. The game
// manager starts everything as its object wakes; the level follows on the first frame.
#include "engine/scene.h"
#include "game/game_content.h"

/// Builds the scene objects of the game scene into `scene`; `content` must outlive the scene.
void BuildGameScene(engine::Scene& scene, GameContent& content);

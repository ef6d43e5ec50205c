#pragma once
// Builds the game scene: the main camera and the game manager wired to the content. The game
// manager starts everything as its object wakes; the level follows on the first frame. The ads
// handler and the sound board are kept across scene changes: built the first time, found again
// (and wired to the new scene's pieces) after.
#include "engine/scene.h"
#include "game/game_content.h"

struct GameSceneOptions {
  bool tapToStart = false;  ///< the start overlay over the board (the program's starts)
  bool debugTools = false;  ///< the debug panel (Tab) with the data tables' exporter
};

/// Builds the scene objects of the game scene into `scene`; `content` must outlive the scene.
void BuildGameScene(engine::Scene& scene, GameContent& content, const GameSceneOptions& options = {});

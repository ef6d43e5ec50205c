#include "core/ravelock_level_template.h"

#include <memory>

#include "board/board_assets.h"
#include "board/board_builder.h"
#include "core/game_manager.h"
#include "core/player_controller.h"
#include "core/ravelock_level_manager.h"
#include "engine/log.h"
#include "engine/platform/resources.h"
#include "engine/scene.h"

namespace {

// The board's assets, read once on the first level built and then shared by every level.
struct LevelAssets {
  std::shared_ptr<const BoardAssets> board;
  bool tried = false;

  const BoardAssets* Get() {
    if (!tried) {
      tried = true;
      auto resources = engine::Resources::Find();
      auto loaded = resources
                        ? BoardAssets::Load(*resources)
                        : engine::Result<std::shared_ptr<const BoardAssets>>(engine::Fail(resources.ErrorMessage()));
      if (loaded) {
        board = *loaded;
      } else {
        engine::LogError("board content: ", loaded.ErrorMessage(), "; the level has no board");
      }
    }
    return board.get();
  }
};

}  // namespace

void RegisterRavelockLevelTemplate(engine::TemplateRegistry& templates) {
  auto assets = std::make_shared<LevelAssets>();
  templates.Register(
      kRavelockLevelTemplate, [assets](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
        engine::SceneObject& root = scene.CreateObject(kRavelockLevelTemplate, parent);
        auto& level = root.AddComponent<RavelockLevelManager>();
        engine::SceneObject& player = scene.CreateObject("Player", &root);
        level.playerController = engine::Handle<PlayerController>(&player.AddComponent<PlayerController>());
        if (assets->Get()) {
          const Orvik::Core::GameManager* game = Orvik::Core::GameManager::instance.Get();
          const Board board =
              BuildBoard(scene, &root, assets->board, BoardValues::From(game ? game->_crefBrain : nullptr));
          level.mergeManager = board.mergeManager;
          level.gearManager = board.gearManager;
          level.gearPartManager = board.gearPartManager;
          level.multiplierGearManager = board.multiplierGearManager;
          level.placementPointManager = board.placementPointManager;
        }
        return root;
      });
}

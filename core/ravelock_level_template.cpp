/*
 * Registers the recipe from which a level's object tree is built: a root with the level manager, a
 * player child, and the board when assets were given. The recipe fills the level manager's handles
 * but does not call InitLevel, so a level it returns is wired up, not yet initialised.
 */
#include "core/ravelock_level_template.h"

#include <memory>

#include "board/board_assets.h"
#include "board/board_builder.h"
#include "core/game_manager.h"
#include "core/player_controller.h"
#include "core/ravelock_level_manager.h"
#include "engine/scene.h"

void RegisterRavelockLevelTemplate(engine::TemplateRegistry& templates, std::shared_ptr<const BoardAssets> board) {
  // The lambda keeps its own share of the board assets, so they live as long as the registered
  // template.
  templates.Register(
      kRavelockLevelTemplate, [board](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
        engine::SceneObject& root = scene.CreateObject(kRavelockLevelTemplate, parent);
        auto& level = root.AddComponent<RavelockLevelManager>();
        engine::SceneObject& player = scene.CreateObject("Player", &root);
        level.playerController = engine::Handle<PlayerController>(&player.AddComponent<PlayerController>());
        // Without assets the level still gets its root and player, and the five board manager
        // handles are left unassigned.
        if (board) {
          const Orvik::Core::GameManager* game = Orvik::Core::GameManager::instance.Get();
          // The game manager is looked up when a level is built, not at registration; with none,
          // From receives null.
          const Board built = BuildBoard(scene, &root, board, BoardValues::From(game ? game->_crefBrain : nullptr));
          level.mergeManager = built.mergeManager;
          level.gearManager = built.gearManager;
          level.gearPartManager = built.gearPartManager;
          level.multiplierGearManager = built.multiplierGearManager;
          level.placementPointManager = built.placementPointManager;
        }
        return root;
      });
}

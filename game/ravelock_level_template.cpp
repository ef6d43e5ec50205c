/*
 * Registers a builder that puts together one complete level: manager, player, money, board, gear
 * table, tutorial, HUD and upgrade cards. It creates the objects and hands their handles to the
 * level manager, whose InitLevel later initialises them in its own order. The value sets looked up
 * from the game's brain are shared between the parts, so the board, the money strip and the cards
 * work on the same values. Later parts take the results of earlier ones, so the build order
 * matters.
 */
#include "game/ravelock_level_template.h"

#include <memory>

#include "ads/orvik_ads_handler.h"
#include "ads/rewards_handler.h"
#include "board/board_assets.h"
#include "board/board_builder.h"
#include "board/drag_handler.h"
#include "board/input_tools.h"
#include "board/player_controller.h"
#include "core/game_manager.h"
#include "economy/income_panel.h"
#include "economy/money_component.h"
#include "economy/money_values.h"
#include "economy/upgrade_panel_builder.h"
#include "engine/scene.h"
#include "game/part_level_stages.h"
#include "game/ravelock_level_manager.h"
#include "parts/gear_table_assets.h"
#include "parts/gear_table_builder.h"
#include "tutorial/tutorial_builder.h"
#include "ui/hud_builder.h"
#include "ui/ui_toggle.h"

void RegisterRavelockLevelTemplate(engine::TemplateRegistry& templates, std::shared_ptr<const BoardAssets> board,
                                   std::shared_ptr<const GearTableAssets> gearTable,
                                   std::shared_ptr<const UpgradeAssets> upgrades) {
  // The builder captures the shared pointers by value, so the assets stay alive as long as the
  // registered template does, and each level built from it reuses them.
  templates.Register(
      kRavelockLevelTemplate,
      [board, gearTable, upgrades](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
        engine::Scene::BuildScope scope(scene);
        engine::SceneObject& root = scene.CreateObject(kRavelockLevelTemplate, parent);
        auto& level = root.AddComponent<RavelockLevelManager>();
        // With no game manager the brain is null, and the From lookups below are handed that null.
        const Orvik::Core::GameManager* game = Orvik::Core::GameManager::instance.Get();
        const Orvik::Cref::CrefBrain* brain = game ? game->_crefBrain : nullptr;
        engine::SceneObject& player = scene.CreateObject("Player", &root);
        auto& controller = player.AddComponent<PlayerController>();
        level.playerController = engine::Handle<PlayerController>(&controller);
        const MoneyValues moneyValues = MoneyValues::From(brain);
        const BoardValues values = BoardValues::From(brain);
        // Takes the board's values as well, so they must be looked up first.
        const GearTableValues tableValues = GearTableValues::From(brain, values);
        auto& money = player.AddComponent<MoneyComponent>();
        // The same money value goes to the strip and the upgrade cards below, so what the player
        // earns is what they show and spend.
        money.money = moneyValues.money;
        money.money2 = moneyValues.money2;
        controller.moneyComponent = engine::Handle<MoneyComponent>(&money);
        auto& rewards = root.AddComponent<OrvikAds::RewardsHandler>();
        // Without board assets the level has no board, input tools, gear table or tutorial; their
        // handles stay empty and InitLevel records those steps as absent. The strip, the HUD and
        // the cards are still built.
        if (board) {
          const Board built = BuildBoard(scene, &root, board, values);
          level.mergeManager = built.mergeManager;
          level.gearManager = built.gearManager;
          level.gearPartManager = built.gearPartManager;
          level.multiplierGearManager = built.multiplierGearManager;
          level.placementPointManager = built.placementPointManager;
          level.unlockerHandler = built.unlockerHandler;
          const InputTools tools = BuildInputTools(scene, player, built);
          // A join may bring the merge offer.
          tools.dragHandler->gearsJoined.Connect(&rewards, [](std::int32_t level) {
            // The handler is looked up at each join instead of being captured, so a join with no
            // ads handler present simply brings no offer.
            if (OrvikAds::OrvikAdsHandler* ads = OrvikAds::OrvikAdsHandler::Instance.Get()) ads->ShowPopUp(level);
          });
          controller.raycastController = tools.raycastController;
          controller.dragHandler = tools.dragHandler;
          // Nested in the board's branch because the table is built onto the board: gear table
          // assets without a board have no effect.
          if (gearTable) {
            const GearTableLevel table = BuildGearTable(scene, &root, built, gearTable, tableValues);
            level.gearTable = table.gearTable;
            level.gearProgressHandler = table.gearProgressHandler;
          }
          level.tutorialManager = BuildTutorial(scene, &root, built, TutorialValues::From(brain, values));
        }
        const IncomePanel::Built strip = IncomePanel::Build(scene, &root, money.money);
        const Hud hud = BuildHud(scene, &root, board, HudValues::From(values));
        // Uses the level and tutorial values the board uses; if the level value is null, the
        // follower is added but stays idle.
        PartLevelStages::Add(root, values.gearPartLevel, values.tutorial);
        UpgradeValues upgradeValues = UpgradeValues::From(brain);
        // Replaces whatever From put in these fields with the values already used by the board,
        // the strip and the table, so a bought upgrade acts on them.
        upgradeValues.incomeUpgrade = values.incomeUpgrade;
        upgradeValues.gearPartLevel = values.gearPartLevel;
        upgradeValues.money = money.money;
        upgradeValues.canAdd = tableValues.canAdd;
        upgradeValues.spawnGearsOnTable = tableValues.spawnGearsOnTable;
        // From a copy: the scene's own draws (the table's gears) stay as they were.
        engine::Random offers = scene.Rng();
        const UpgradePanel cards = BuildUpgradePanel(scene, &root, upgrades, board, upgradeValues, offers.Next());
        // The display fades in and out as one: the strip and the cards with the rest.
        if (UIToggle* toggle = hud.toggle.Get()) {
          // The assignment replaces the whole list, so another layer that should fade with the HUD
          // has to be added here.
          toggle->alsoFaded = {strip.layer, cards.layer};
        }
        return root;
      });
}

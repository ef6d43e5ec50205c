#pragma once
// Builds the upgrade panel of a level for the 1080 x 1920 portrait screen: a row of three cards
// along the bottom edge, below the gear table, each with its name, level and price button. Card 0
// refills the table, card 1 raises income, card 2 gives a complete gear for a rewarded ad.
#include <cstdint>
#include <memory>

#include "economy/upgrade_values.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "engine/ui/group.h"

struct BoardAssets;
struct UpgradeAssets;
class UpgradeCardAdd;
class UpgradeCard;
class UpgradeCardRewardedAdd;
class UpgradeManager;

struct UpgradePanel {
  engine::Handle<UpgradeManager> manager;
  engine::Handle<UpgradeCardAdd> add;
  engine::Handle<UpgradeCard> income;
  engine::Handle<UpgradeCardRewardedAdd> rewarded;
  engine::Handle<engine::ui::Group> layer;  ///< on the root: fades the whole panel
};

/// Names of the cards' buttons, for ClickByName: card n's is kUpgradeCardButtons[n].
inline constexpr const char* kUpgradeCardButtons[] = {"UpgradeCard0Button", "UpgradeCard1Button", "UpgradeCard2Button"};
/// Reference units from the bottom edge to the top of the panel: nothing of the board lies lower.
inline constexpr float kUpgradePanelHeight = 290;

/// Builds the panel as a screen root under parent. The rewarded card's offers draw from `seed`; its
/// offered gear takes its colour from boardAssets (grey without).
UpgradePanel BuildUpgradePanel(engine::Scene& scene, engine::SceneObject* parent,
                               std::shared_ptr<const UpgradeAssets> assets,
                               std::shared_ptr<const BoardAssets> boardAssets, const UpgradeValues& values,
                               std::uint64_t seed);

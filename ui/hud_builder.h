#pragma once
// Builds the heads-up display of a level for a 1080 x 1920 portrait screen: the part-level
// progress bar under the money strip, the tap hint above the board, the sell-all button below
// it, the three boost buttons between the board and that button, the layer flying stars cross, the unlock pop-up and
// the fail panel. It is a standing root: its HudLayout frames the board in the room its pieces leave (pop-ups, the star
// layer and the tutorial's hand are Overlays and take none).
#include <memory>

#include "ads/reward_info.h"
#include "core/cref_brain.h"
#include "core/cref_value.h"
#include "engine/handle.h"
#include "engine/scene.h"

struct BoardAssets;
struct BoardValues;
class UI_Fail;
class UI_GearPartProgress;
class UI_Major;
class UI_SellAll;
class UI_TapToSpeedUp;
class UI_StaticButtonsController;
class UI_UnlockPopup;
class UIToggle;
namespace OrvikAds {
class RewardAdsButton;
}

/// The Cref values the display refers to; any left empty is done without (the part level then
/// comes from the progress handler, the hint ignores the tutorial, the fail panel never opens).
struct HudValues {
  Orvik::Cref::CrefINT* gearPartLevel = nullptr;
  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  Orvik::Cref::CrefEvent* loseEvent = nullptr;

  /// The values the board was built with, which its builder found in the registry or keeps
  /// itself: a level's display always has all of them.
  static HudValues From(const BoardValues& board);
};

struct Hud {
  engine::Handle<engine::SceneObject> root;
  engine::Handle<UI_Major> major;
  engine::Handle<UI_GearPartProgress> gearPartProgress;
  engine::Handle<UI_TapToSpeedUp> tapToSpeedUp;
  engine::Handle<UI_SellAll> sellAll;
  engine::Handle<UI_UnlockPopup> unlockPopup;
  engine::Handle<UI_Fail> fail;
  engine::Handle<OrvikAds::RewardAdsButton> doubleIncome;
  engine::Handle<OrvikAds::RewardAdsButton> doubleSpeed;
  engine::Handle<OrvikAds::RewardAdsButton> autoClick;
  /// The three boost buttons, hidden until their timed offer is answered.
  engine::Handle<UI_StaticButtonsController> staticButtons;
  /// Fades the whole display (its root's group).
  engine::Handle<UIToggle> toggle;
};

/// The boost buttons' kinds from left to right; the timed offers are parallel to them.
inline constexpr OrvikAds::RewardInfo::RewardAdTypes kBoostButtonKinds[] = {
    OrvikAds::RewardInfo::RewardAdTypes::DoubleIncome, OrvikAds::RewardInfo::RewardAdTypes::DoubleSpeed,
    OrvikAds::RewardInfo::RewardAdTypes::AutoClick};

/// Names of the display's buttons, for ClickByName.
inline constexpr const char* kSellAllButton = "SellAllButton";
inline constexpr const char* kUnlockPopupButton = "UnlockPopupButton";
inline constexpr const char* kFailClearButton = "FailClearButton";
inline constexpr const char* kFailCloseButton = "FailCloseButton";
inline constexpr const char* kDoubleIncomeButton = "DoubleIncomeButton";
inline constexpr const char* kDoubleSpeedButton = "DoubleSpeedButton";
inline constexpr const char* kAutoClickButton = "AutoClickButton";

/// Builds the display as a screen root under parent. Part icons take their colours from assets
/// (grey discs without).
Hud BuildHud(engine::Scene& scene, engine::SceneObject* parent, std::shared_ptr<const BoardAssets> assets,
             const HudValues& values);

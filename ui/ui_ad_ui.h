#pragma once
// What the ads handler opens its pop-ups through: the merge offer and the gear-area offer, with
// the timed offers' controller and the boost buttons beside them.
#include <cstdint>

#include "ads/ad_pop_ups.h"
#include "engine/component.h"
#include "engine/handle.h"

class UI_PopUpController;
class UI_StaticButtonsController;

class UI_AdUI : public engine::Component, public OrvikAds::AdPopUps {
 public:
  engine::Handle<UI_PopUpController> popUpController;

  const engine::Handle<UI_PopUpController>& PopUpController() const { return popUpController; }
  /// The level's boost buttons (built with the display, so found through their controller).
  static engine::Handle<UI_StaticButtonsController> StaticButtonsController();

  /// Leaves the ads handler without pop-ups when this goes.
  void OnDestroy() override;

  void OpenMergePopUp(std::int32_t gearIndexToGive) override;
  void OpenGearAreaPopUp() override;
};

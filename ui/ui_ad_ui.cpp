/*
 * Passes the ads handler's pop-up requests on to the pop-up controller, and logs an error in place
 * of opening when that controller is gone. On destruction it withdraws itself from the handler.
 */
#include "ui/ui_ad_ui.h"

#include "ads/orvik_ads_handler.h"
#include "engine/log.h"
#include "ui/ui_pop_up_controller.h"
#include "ui/ui_static_buttons_controller.h"

engine::Handle<UI_StaticButtonsController> UI_AdUI::StaticButtonsController() {
  return UI_StaticButtonsController::instance;
}

void UI_AdUI::OnDestroy() {
  OrvikAds::OrvikAdsHandler* ads = OrvikAds::OrvikAdsHandler::Instance.Get();
  // Cleared only while it still points here, so another object registered since then keeps its
  // place.
  if (ads && ads->adUI == this) ads->adUI = nullptr;
}

void UI_AdUI::OpenMergePopUp(std::int32_t gearIndexToGive) {
  if (UI_PopUpController* c = popUpController.Get()) {
    c->OpenMergePopUp(gearIndexToGive);
    return;
  }
  engine::LogError("offers: no pop-up controller; the merge offer of level ", gearIndexToGive, " is not opened");
}

void UI_AdUI::OpenGearAreaPopUp() {
  if (UI_PopUpController* c = popUpController.Get()) {
    c->OpenGearAreaPopUp();
    return;
  }
  engine::LogError("offers: no pop-up controller; the gear-area offer is not opened");
}

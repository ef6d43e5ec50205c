/*
 * Each frame adds game time until the current wait is over; then one timed offer gets its two
 * answers and opens, and the index moves on until the list is used up. The merge and gear-area
 * pop-ups open on request and leave that timer alone. All pop-ups are closed on the first frame,
 * so they may be built visible.
 */
#include "ui/ui_pop_up_controller.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "ui/ui_merge_pop_up.h"
#include "ui/ui_pop_up.h"
#include "ui/ui_static_buttons_controller.h"

void UI_PopUpController::OnFirstFrame() {
  for (const auto& h : popUps) {
    if (UI_PopUp* p = h.Get()) p->Close();
  }
  if (UI_PopUp* p = gearAreaPopUp.Get()) p->Close();
  if (UI_MergePopUp* p = mergePopUp.Get()) p->Close();
}

void UI_PopUpController::OnFrame() {
  if (stopTimer) return;
  elapsed_ += Time().deltaTime;
  t = static_cast<float>(elapsed_);
  if (elapsed_ < static_cast<double>(duration)) return;
  // Starting from zero drops the overshoot, so the next wait counts from the frame that opened
  // this offer.
  elapsed_ = 0;
  t = 0;
  OpenNextOffer();
}

void UI_PopUpController::OpenNextOffer() {
  duration = kOfferIntervalSeconds;
  const std::size_t count = popUps.size();
  if (static_cast<std::size_t>(popUpIndex) < count) {
    if (UI_PopUp* offer = popUps[static_cast<std::size_t>(popUpIndex)].Get()) {
      // The answers are stored before the opening, and both use the offer's index as the boost
      // button's index.
      offer->SetOnPressedGet(UI_StaticButtonsController::OpenButtonWithTimerAction(popUpIndex));
      offer->SetOnPressedNoThanks(UI_StaticButtonsController::OpenButtonAction(popUpIndex));
      offer->Open();
    } else {
      engine::LogError("offers: timed offer ", popUpIndex, " is gone; it is skipped");
    }
  }
  // A missing offer uses up its turn too. With three offers the index goes 0, 1, 2 at 120, 180 and
  // 240 s, then reaches 3 and stops the timer; an empty list stops it at 120 s.
  ++popUpIndex;
  // Each offer once a run; the timer keeps running while an offer is open.
  if (static_cast<std::size_t>(popUpIndex) >= count) stopTimer = true;
}

void UI_PopUpController::OpenMergePopUp(std::int32_t gearIndexToGive) {
  if (UI_MergePopUp* p = mergePopUp.Get()) {
    p->Open(gearIndexToGive);
    return;
  }
  engine::LogError("offers: no merge pop-up; the gear of level ", gearIndexToGive, " is not offered");
}

void UI_PopUpController::OpenGearAreaPopUp() {
  if (UI_PopUp* p = gearAreaPopUp.Get()) {
    p->Open();
    return;
  }
  engine::LogError("offers: no gear-area pop-up; the area is not offered");
}

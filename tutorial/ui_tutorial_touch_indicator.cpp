/*
 * Drives the tutorial's hand: triggers its press and tap animations, sets its caption, and ties it
 * to an upgrade card. After BindFunc, a purchase on that card hides the hand, advances the
 * tutorial and destroys the hand. A missing animator or caption is ignored.
 */
#include "tutorial/ui_tutorial_touch_indicator.h"

#include "economy/upgrade_card.h"
#include "engine/animation_controller.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "tutorial/tutorial_manager.h"

engine::ui::Label* UI_TutorialTouchIndicator::CaptionText() const { return captionText.Get(); }

void UI_TutorialTouchIndicator::BindFunc(UpgradeCard& upgradeCard) {
  owner = engine::Handle<UpgradeCard>(&upgradeCard);
  bought_ = upgradeCard.onSucces.Connect(this, [this] { Hide(); });
}

void UI_TutorialTouchIndicator::Hide() {
  // The card's other listeners (the statistics, the tutorial's own step) stay.
  bought_.Disconnect();
  Object().SetActive(false);
  // The tutorial moves on before this hand is destroyed, and it creates its own drag hand there.
  if (TutorialManager* tutorial = TutorialManager::instance.Get()) tutorial->HandOnObject();
  GetScene().Destroy(Object());
}

void UI_TutorialTouchIndicator::PressOnce() {
  if (engine::AnimationController* a = animator.Get()) a->SetTrigger("pressOnce");
}

void UI_TutorialTouchIndicator::TapTap() {
  if (engine::AnimationController* a = animator.Get()) a->SetTrigger("taptap");
}

void UI_TutorialTouchIndicator::SetText(const std::string& dragText) {
  if (engine::ui::Label* caption = captionText.Get()) caption->SetText(dragText);
}

void UI_TutorialTouchIndicator::Reveal() { Object().SetActive(true); }

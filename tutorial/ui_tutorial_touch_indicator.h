#pragma once
// The tutorial's pointing hand with its caption. On a card it waits for the card to be bought,
// then hands over to the tutorial's next step and goes.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"

class UpgradeCard;
namespace engine {
class AnimationController;
}
namespace engine::ui {
class Label;
}

class UI_TutorialTouchIndicator : public engine::Component {
 public:
  engine::Handle<engine::AnimationController> animator;
  engine::Handle<engine::ui::Label> captionText;
  /// The card the hand points at, or none.
  engine::Handle<UpgradeCard> owner;

  engine::ui::Label* CaptionText() const;

  /// Points at the card: buying it hides the hand.
  void BindFunc(UpgradeCard& upgradeCard);
  /// Leaves the card, hides, starts the tutorial's drag steps and destroys the hand.
  void Hide();
  void PressOnce();
  void TapTap();
  void SetText(const std::string& dragText);
  void Reveal();

 private:
  engine::Subscription bought_;  // on the card's onSucces; only this one goes with the hand
};

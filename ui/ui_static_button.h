#pragma once
// A timed boost's button that stays on the screen once its offer was answered. While the boost of
// its kind runs, its timer image shows the time to the boost's end (the reward button on the same
// object reads it from the boost's holder, so only a granted boost counts, and a restarted boost
// is followed). Now and then a shine sweeps across it, kept inside the button's rectangle.
#include <glm/vec3.hpp>

#include "ads/reward_info.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace OrvikAds {
class RewardAdsButton;
}

class UI_StaticButton : public engine::Component {
 public:
  /// Where the shine sweeps to, in the button's units from its centre.
  static constexpr glm::vec3 kShineEnd{-150, -150, 0};
  static constexpr float kShineSeconds = 1.0f;

  OrvikAds::RewardInfo::RewardAdTypes rewardAdType = OrvikAds::RewardInfo::RewardAdTypes::Default;
  engine::Handle<engine::ui::Button> button;
  /// Shown while the boost runs; the reward button's countdown holder.
  engine::Handle<engine::SceneObject> buttonTimerImage;
  engine::Handle<engine::ui::Label> timerText;
  /// Moves across the button; its first child is the visible band, cut to the button.
  engine::Handle<engine::SceneObject> shinyImage;
  glm::vec3 startpos{0};
  /// The reward button on the same object, whose countdown this shows.
  engine::Handle<OrvikAds::RewardAdsButton> rewardButton;

  void OnFirstFrame() override;
  /// Cuts the shine's band to the button after this frame's tweens moved it.
  void OnAfterFrame() override;

  /// The boost of this button's kind runs now (its timer image shows).
  bool CountingDown() const;
  /// Sweeps the shine once, unless the button is hidden, not interactable or counting down.
  void RiseAndShine();
  bool Shining() const;

 private:
  void ClipShine();

  engine::TweenHandle shine_;
};

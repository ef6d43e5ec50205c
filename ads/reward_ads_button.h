#pragma once
// A button that asks for a rewarded ad. Interactive while an ad is ready (its free mark shown),
// waiting otherwise (its loading animation shown); a tap sends it waiting until the next ad has
// loaded. A timed boost's button shows how long the boost still runs, read from the boost's own
// end time, so only a granted boost counts down.
#include <string>

#include "ads/reward_info.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace OrvikAds {

class RewardAdsButton : public engine::Component {
 public:
  RewardInfo myReward;
  engine::Handle<engine::ui::Button> _button;
  engine::Handle<engine::SceneObject> freeText;     ///< optional
  engine::Handle<engine::SceneObject> LoadingAnim;  ///< optional
  engine::Handle<engine::ui::Label> countdownText;  ///< optional; shown while the boost runs
  /// Optional: shown with the countdown instead of the label's own object (the label under it).
  engine::Handle<engine::SceneObject> countdownImage;

  /// Takes the button on this object and listens to its clicks.
  void OnCreate() override;
  /// Listens to the ads handler's loaded and consumed events.
  void OnFirstFrame() override;
  /// Interactive exactly when an ad is ready now.
  void OnEnable() override;
  /// The countdown.
  void OnFrame() override;
  void OnDestroy() override;

  void SetReward(const RewardInfo& newReward) { myReward = newReward; }
  void SetButtonInteractive(bool status);
  bool IsInteractive() const;
  /// The click: offline shows the no-connection panel and changes nothing else; otherwise asks
  /// for the ad and waits.
  void ConsumeReward();
  void RewardedLoaded() { SetButtonInteractive(true); }
  void RewardedConsumed() { SetButtonInteractive(false); }

  /// "mm:ss" of whole seconds left (74.6 s reads "01:14").
  static std::string Countdown(double seconds);

 private:
  void Listen();

  engine::Subscription loaded_, consumed_;
  long long shownSeconds_ = -1;
};

}  // namespace OrvikAds

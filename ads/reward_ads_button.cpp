/*
 * Keeps a rewarded-ad button's look in step with the ads handler and runs its boost countdown. The
 * handler's loaded and consumed signals, the enabling of the object and the click can each end in
 * SetButtonInteractive, which switches the button, the free mark and the loading animation
 * together. OnFrame does the rest: it retries Listen until the handler exists and redraws the time
 * left, read fresh from RewardsHandler.
 */
#include "ads/reward_ads_button.h"

#include <cmath>
#include <cstdio>

#include "ads/orvik_ads_handler.h"
#include "ads/rewards_handler.h"
#include "engine/clock.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace OrvikAds {

void RewardAdsButton::OnCreate() {
  _button = engine::Handle<engine::ui::Button>(Object().GetComponent<engine::ui::Button>());
  if (engine::ui::Button* button = _button.Get()) {
    // The click holds a handle, not a bare this, so a tap that arrives after the component is gone
    // does nothing.
    button->onClick.Add([self = engine::Handle<RewardAdsButton>(this)] {
      if (RewardAdsButton* b = self.Get()) b->ConsumeReward();
    });
  }
}

void RewardAdsButton::OnFirstFrame() { Listen(); }

void RewardAdsButton::Listen() {
  OrvikAdsHandler* ads = OrvikAdsHandler::Instance.Get();
  // loaded_ stands for both subscriptions, as they are made together; without this check a second
  // call would connect them again.
  if (!ads || loaded_.IsConnected()) return;
  loaded_ = ads->OnRewardedAdLoaded.Connect(this, [this] { RewardedLoaded(); });
  consumed_ = ads->OnRewardConsumed.Connect(this, [this] { RewardedConsumed(); });
}

void RewardAdsButton::OnEnable() {
  _button = engine::Handle<engine::ui::Button>(Object().GetComponent<engine::ui::Button>());
  SetButtonInteractive(OrvikAdsHandler::Instance && OrvikAdsHandler::RewardedAdsLoaded());
}

void RewardAdsButton::OnDestroy() {
  loaded_.Disconnect();
  consumed_.Disconnect();
}

void RewardAdsButton::OnFrame() {
  // A handler made after this button (a rebuilt scene) is listened to once it exists.
  if (!loaded_.IsConnected()) Listen();
  engine::ui::Label* text = countdownText.Get();
  if (!text) return;
  const std::optional<double> end = RewardsHandler::BoostEndTime(myReward.myReward);
  // A missing end time counts as 0 left, so the countdown hides; with 0.4 s left it still shows,
  // as 00:00.
  const double left = end ? *end - Time().time : 0;
  const bool running = left > 0;
  engine::SceneObject* image = countdownImage.Get();
  engine::SceneObject& shown = image ? *image : text->Object();
  if (shown.ActiveSelf() != running) shown.SetActive(running);
  // The text changes once a second: it is made again only then.
  const long long whole = running ? static_cast<long long>(std::floor(left)) : -1;
  if (running && whole != shownSeconds_) text->SetText(Countdown(left));
  // Storing -1 while nothing runs makes the next boost write its text even when it starts on the
  // second last shown.
  shownSeconds_ = whole;
}

void RewardAdsButton::SetButtonInteractive(bool status) {
  if (engine::ui::Button* button = _button.Get()) button->SetInteractable(status);
  if (engine::SceneObject* free = freeText.Get()) free->SetActive(status);
  if (engine::SceneObject* loading = LoadingAnim.Get()) loading->SetActive(!status);
}

bool RewardAdsButton::IsInteractive() const {
  const engine::ui::Button* button = _button.Get();
  return button && button->GetInteractable();
}

void RewardAdsButton::ConsumeReward() {
  OrvikAdsHandler* ads = OrvikAdsHandler::Instance.Get();
  if (ads && ads->CheckNetworkConnection()) {
    ads->ToggleNoConnectionPanel(false);
    return;
  }
  AdRequests::Current().ShowRewardedAd(myReward, &Object());
  SetButtonInteractive(false);
}

std::string RewardAdsButton::Countdown(double seconds) {
  const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char text[48];
  // Minutes are not carried into hours: 3725 s gives 62:05.
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace OrvikAds

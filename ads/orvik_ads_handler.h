#pragma once
// The game's side of advertising, one for the whole run. It starts the ads manager 250 ms after
// it is created, keeps the game's own interstitial interval (a gate in front of the ads manager's
// own), routes rewarded requests and grants their rewards through the rewards handler, sends the
// ad events to analytics, offers a free gear after notable merges, and covers the game with the
// no-connection panel while the internet is out of reach.
//
// The panel: while it shows, reachability is checked again every kRecheckSeconds of real time,
// when the window gains focus and on its Retry button. It switches the input off when it opens
// and gives back, when it closes, the input state it found (the tutorial may hold input off).
#include <cstdint>
#include <string_view>

#include "ads/ad_requests.h"
#include "ads/reward_info.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/signal.h"

namespace OrvikAds {

class AdPopUps;
class IS_Interval;

class OrvikAdsHandler : public engine::Component, public AdRequests {
 public:
  /// Milliseconds between creation and the start of the ads.
  static constexpr int kStartDelayMilliseconds = 250;
  /// Real seconds between two reachability checks while the no-connection panel shows.
  static constexpr double kRecheckSeconds = 2;

  /// Raised whenever the ads manager reports a loaded rewarded ad.
  engine::Signal<> OnRewardedAdLoaded;
  /// Raised after every granted reward, so no button offers the ad just used.
  engine::Signal<> OnRewardConsumed;

  static engine::Handle<OrvikAdsHandler> Instance;

  /// The pop-ups; while there are none, what they would open is logged.
  AdPopUps* adUI = nullptr;
  /// The game's interval; must outlive the handler. Without one the gate never opens.
  const IS_Interval* IntervalData = nullptr;
  /// The no-connection panel's object, shown while offline.
  engine::Handle<engine::SceneObject> NoConnectionPanel;
  std::int32_t maxLevelInScene = 0;
  float timer = 0;
  bool canShowIS = false;

  std::int32_t MaxLevelInScene() const { return maxLevelInScene; }
  /// A rewarded ad is loaded.
  static bool RewardedAdsLoaded();

  /// A second handler removes itself; the first installs itself and starts the ads.
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  /// Checks reachability again while the no-connection panel shows.
  void OnFocusChanged(bool focused) override;

  /// An interstitial, if the game's interval has passed.
  void ShowInterstitialInstant() override;
  /// A rewarded ad for `reward`; the game's interval restarts either way.
  void ShowRewardedAd(const RewardInfo& reward, engine::SceneObject* source) override;
  void OpenGearAreaPopUp() override;
  /// Grants `reward` (a warning for a type without a grant), sends its event and raises OnRewardConsumed.
  static void RewardConsumed(const RewardInfo& reward, engine::SceneObject* source);

  /// The per-frame step of the game's interval.
  void ISIntervalTimer();
  void ISIntervalTimerReset();
  void RewardedAdLoaded();
  static void ShowBanner();
  static void HideBanner();
  /// Shows the no-connection panel while offline and hides it when back online (`firstLoad` is unused).
  void ToggleNoConnectionPanel(bool firstLoad);
  /// True when the internet is NOT reachable.
  bool CheckNetworkConnection() const;
  bool NoConnectionShown() const { return panelShown_; }
  /// After two gears of `partLevel` were joined: raises the board save's counter and may offer a gear.
  void ShowPopUp(std::int32_t partLevel);
  /// A design event without fields.
  static void SendEvent(std::string_view eventName);

 private:
  static engine::Routine StartUp(engine::Handle<OrvikAdsHandler> self);
  void AttachToAds();
  void DetachFromAds();

  double elapsed_ = 0;  // `timer` in full precision; restarts whenever `timer` was set to 0
  bool started_ = false;
  bool panelShown_ = false;
  bool inputBeforePanel_ = true;
  double nextRecheck_ = 0;
  std::uint64_t afterInterstitial_ = 0, afterRewarded_ = 0, rewardedLoaded_ = 0;
  engine::ScopedSubscription interstitialHidden_;
};

}  // namespace OrvikAds

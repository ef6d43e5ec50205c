/*
 * Keeps an interstitial loaded and limits how often it is shown. The constructor subscribes to the
 * mediation SDK's events, Start asks for the first ad, and Show displays it when it is ready and
 * the interval has passed. The events drive the rest: a failed load goes to the base class's
 * retry, while a closed or undisplayable ad leads to the next load. The time of the last reset is
 * what Show measures against.
 */
#include "services/interstitial.h"

#include "sdk/mediation_sdk.h"
#include "services/ads_clock.h"
#include "services/ads_manager.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"

namespace Quorvel {

AtomicEvent<> Interstitial::OnBeforeShow;
AtomicEvent<> Interstitial::OnAfterShow;

Interstitial::Interstitial() {
  PlenaraLogger::Info("Createing Interstitial Ad");
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  if (!sdk) return;
  sdk::FormatEvents& e = sdk->Interstitials();
  // The handlers capture a raw this, so they must be disconnected through Dispose or destroyed
  // with the object.
  subscriptions_.push_back(e.loaded.ConnectScoped([this](auto& id, auto& info) { OnAdLoadedEvent(id, info); }));
  subscriptions_.push_back(e.loadFailed.ConnectScoped([this](auto& id, auto& err) { OnAdLoadFailedEvent(id, err); }));
  subscriptions_.push_back(e.displayFailed.ConnectScoped(
      [this](auto& id, auto& err, auto& info) { OnAdDisplayFailedEvent(id, err, info); }));
  subscriptions_.push_back(e.hidden.ConnectScoped([this](auto& id, auto& info) { OnAdHiddenEvent(id, info); }));
  // The interval runs from the moment the ad is closed, not from when it opened. A failed display
  // does not reset it, so that attempt costs no waiting time.
  subscriptions_.push_back(e.hidden.ConnectScoped([this](auto&, auto&) { ResetTimer(); }));
  // The setting is read once, here; changing it later does not affect an object already made. When
  // it is on, both the reward and the closing of a rewarded ad restart the interval.
  if (PlenaraSettings::CurrentAdSettings().resetTimerOnRewarded) {
    sdk::FormatEvents& r = sdk->RewardedAds();
    subscriptions_.push_back(r.hidden.ConnectScoped([this](auto&, auto&) { ResetTimer(); }));
    subscriptions_.push_back(r.receivedReward.ConnectScoped([this](auto&, auto&, auto&) { ResetTimerForRewarded(); }));
  }
}

// Separate from the constructor because the bidding path needs shared_from_this, which works only
// once a shared_ptr owns the object.
void Interstitial::Start() {
  if (PlenaraSettings::CurrentAdSettings().HasHeaderBiddingKey(AdType::Interstitial))
    LoadHeaderBiddingInterstitial();
  else
    LoadInterstitialAd();
}

float Interstitial::_interval() const { return PlenaraSettings::CurrentAdSettings().interstitialInterval; }
std::string Interstitial::_adUnitID() const { return PlenaraSettings::CurrentAdSettings().AOS_IS_AdUnitID; }

bool Interstitial::IsReady() {
  const sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  return sdk && sdk->IsInterstitialReady(_adUnitID());
}

// True means that a display was requested, not that the ad appeared; a display failure arrives
// later as an event. When nothing is loaded, the call asks for a load and returns false.
bool Interstitial::Show() {
  if (!IsReady()) {
    PlenaraLogger::Info("Interstitial ad is not loaded yet");
    LoadInterstitialAd();
    return false;
  }
  const double now = RealTimeSinceStartup();
  // With a last reset at 100 and an interval of 30, a call at 120 is refused with 10 seconds to
  // wait, and one at 130 goes ahead.
  if (now >= _lastInterstitialTimestamp + _interval()) {
    OnBeforeShow.Raise();
    PlenaraLogger::Info("Show Interstitial");
    if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance()) sdk->ShowInterstitial(_adUnitID());
    return true;
  }
  PlenaraLogger::Info("You are trying to show interstitial ad too frequently.\nPlease wait ",
                      GetTimeUntilNextInterstitial(), " seconds before showing another Interstitial");
  return false;
}

// The result turns negative once the interval has passed; Show uses it only while there is still
// time to wait.
float Interstitial::GetTimeUntilNextInterstitial() const {
  return static_cast<float>(_lastInterstitialTimestamp + _interval() - RealTimeSinceStartup());
}

void Interstitial::LoadInterstitialAd() {
  // A retry that fires after the type was switched off ends here, and an ad already loaded is not
  // requested again.
  if (!AdsManager::IsAdTypeActive(AdType::Interstitial) || IsReady()) return;
  if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance()) sdk->LoadInterstitial(_adUnitID());
}

// Start comes here when a bidding key is set; the reloads after a closed or failed display go
// straight to LoadInterstitialAd without a new bid.
void Interstitial::LoadHeaderBiddingInterstitial() {
  PlenaraLogger::Info("Loading a header-bidding interstitial");
  LoadWithHeaderBidding(sdk::AdFormat::Interstitial, PlenaraSettings::CurrentAdSettings().AOS_HB_IS_SlotID,
                        _adUnitID());
}

void Interstitial::OnAdLoadedEvent(const std::string&, const sdk::AdInfo& info) {
  // Clearing the count makes the next failure start again from the shortest wait.
  _retryAttempt = 0;
  PlenaraLogger::Debug("Interstitial ad loaded");
  PlenaraLogger::Debug(info.ToString());
}

void Interstitial::OnAdLoadFailedEvent(const std::string&, const sdk::ErrorInfo&) { RetryAfterFailure(); }

void Interstitial::OnAdDisplayFailedEvent(const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&) {
  // Raised here as well as on closing, so listeners that paused something in OnBeforeShow also get
  // their matching call when the ad could not be displayed.
  OnAfterShow.Raise();
  LoadInterstitialAd();
}

void Interstitial::OnAdHiddenEvent(const std::string&, const sdk::AdInfo&) {
  OnAfterShow.Raise();
  LoadInterstitialAd();
}

void Interstitial::ResetTimer() { _lastInterstitialTimestamp = static_cast<float>(RealTimeSinceStartup()); }
void Interstitial::ResetTimerForRewarded() { ResetTimer(); }

void Interstitial::Dispose() {
  PlenaraLogger::Info("Disposing Interstitial Ad");
  Disconnect();
}

}  // namespace Quorvel

/*
 * Keeps a rewarded ad loaded by reacting to the mediation SDK's events: Start issues the first
 * load, the end or failure of a display asks for the next, and a failed load goes to the base
 * class's retry. Show raises OnBeforeShow, and the hidden and display-failed events raise
 * OnAfterShow. The reward travels separately from that pair, as its own event that runs the stored
 * callback.
 */
#include "services/rewarded.h"

#include "sdk/mediation_sdk.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"

namespace Quorvel {

AtomicEvent<> Rewarded::OnBeforeShow;
AtomicEvent<> Rewarded::OnAfterShow;

Rewarded::Rewarded() {
  PlenaraLogger::Info("Createing Rewarded Ad");
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  // With no SDK instance nothing is subscribed, so no ad event reaches this object.
  if (!sdk) return;
  sdk::FormatEvents& e = sdk->RewardedAds();
  subscriptions_.push_back(e.loaded.ConnectScoped([this](auto& id, auto& info) { OnAdLoadedEvent(id, info); }));
  subscriptions_.push_back(e.loadFailed.ConnectScoped([this](auto& id, auto& err) { OnAdLoadFailedEvent(id, err); }));
  subscriptions_.push_back(e.displayFailed.ConnectScoped(
      [this](auto& id, auto& err, auto& info) { OnAdDisplayFailedEvent(id, err, info); }));
  subscriptions_.push_back(e.displayed.ConnectScoped([this](auto& id, auto& info) { OnAdDisplayedEvent(id, info); }));
  subscriptions_.push_back(e.hidden.ConnectScoped([this](auto& id, auto& info) { OnAdHiddenEvent(id, info); }));
  subscriptions_.push_back(e.receivedReward.ConnectScoped(
      [this](auto& id, auto& reward, auto& info) { OnAdReceivedRewardEvent(id, reward, info); }));
}

// The header-bidding key decides only how this first load is made; the reloads after a view go
// through LoadRewardedAd.
void Rewarded::Start() {
  if (PlenaraSettings::CurrentAdSettings().HasHeaderBiddingKey(AdType::Rewarded))
    LoadHeaderBiddingRewarded();
  else
    LoadRewardedAd();
}

std::string Rewarded::_adUnitID() const { return PlenaraSettings::CurrentAdSettings().AOS_RV_AdUnitID; }

bool Rewarded::IsReady() {
  const sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  return sdk && sdk->IsRewardedAdReady(_adUnitID());
}

bool Rewarded::Show() {
  if (IsReady()) {
    // Raised before the SDK is asked to show, so listeners run while no ad is on screen yet.
    OnBeforeShow.Raise();
    PlenaraLogger::Info("Show Rewarded");
    if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance()) sdk->ShowRewardedAd(_adUnitID());
    return true;
  }
  PlenaraLogger::Info("Rewarded ad is not loaded yet");
  // A refused show asks for a load, so a later attempt can succeed; the reward callback stays
  // stored meanwhile.
  LoadRewardedAd();
  return false;
}

// Unlike the interstitial, no check of the active types: a retry pending after the type was
// disabled still loads.
void Rewarded::LoadRewardedAd() {
  if (IsReady()) return;
  if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance()) sdk->LoadRewardedAd(_adUnitID());
}

void Rewarded::LoadHeaderBiddingRewarded() {
  PlenaraLogger::Info("Loading a header-bidding rewarded ad");
  LoadWithHeaderBidding(sdk::AdFormat::Rewarded, PlenaraSettings::CurrentAdSettings().AOS_HB_RV_SlotID, _adUnitID());
}

void Rewarded::OnAdLoadedEvent(const std::string&, const sdk::AdInfo&) { _retryAttempt = 0; }

void Rewarded::OnAdLoadFailedEvent(const std::string&, const sdk::ErrorInfo&) { RetryAfterFailure(); }

void Rewarded::OnAdDisplayFailedEvent(const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&) {
  // OnBeforeShow has already run for this view, so its counterpart must follow even though nothing
  // was displayed.
  OnAfterShow.Raise();
  LoadRewardedAd();
}

void Rewarded::OnAdDisplayedEvent(const std::string&, const sdk::AdInfo&) {}

void Rewarded::OnAdHiddenEvent(const std::string&, const sdk::AdInfo&) {
  // The reward callback is left alone here, because the reward event may still arrive after the ad
  // is hidden.
  OnAfterShow.Raise();
  LoadRewardedAd();
}

// The callback is taken out before it runs: a grant that raises the reward again, or fails
// part-way, must not leave it set to be granted a second time.
void Rewarded::OnAdReceivedRewardEvent(const std::string&, const sdk::Reward&, const sdk::AdInfo&) {
  std::function<void()> reward = std::exchange(_onRewarded, nullptr);
  if (reward) reward();
}

void Rewarded::Dispose() {
  PlenaraLogger::Info("Disposing Rewarded Ad");
  Disconnect();
}

}  // namespace Quorvel

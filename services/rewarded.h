#pragma once
// The rewarded ad type: one rewarded ad kept loaded, always shown when ready, and the caller's
// reward callback run once, when the mediation SDK reports the reward earned.
#include <functional>
#include <string>

#include "services/atomic_event.h"
#include "services/fullscreen_ad_type.h"

namespace sdk {
struct AdInfo;
struct ErrorInfo;
struct Reward;
}  // namespace sdk

namespace Quorvel {

class Rewarded : public FullscreenAdType {
 public:
  static AtomicEvent<> OnBeforeShow;
  static AtomicEvent<> OnAfterShow;

  /// Subscribes to the mediation SDK; call Start() next to begin the first load.
  Rewarded();
  void Start();

  std::function<void()> _onRewarded;
  std::string _adUnitID() const;

  void SetReward(std::function<void()> reward) { _onRewarded = std::move(reward); }
  bool IsReady() override;
  bool Show() override;
  void Dispose() override;
  void LoadRewardedAd();
  void LoadHeaderBiddingRewarded();

  // Mediation SDK callbacks.
  void OnAdLoadedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnAdLoadFailedEvent(const std::string& adUnitId, const sdk::ErrorInfo& error);
  void OnAdDisplayFailedEvent(const std::string& adUnitId, const sdk::ErrorInfo& error, const sdk::AdInfo& info);
  void OnAdDisplayedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnAdHiddenEvent(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnAdReceivedRewardEvent(const std::string& adUnitId, const sdk::Reward& reward, const sdk::AdInfo& info);

 protected:
  void LoadNow() override { LoadRewardedAd(); }
};

}  // namespace Quorvel

#pragma once
// The base of the full-screen ad types (interstitial and rewarded): one ad kept loaded, and failed
// loads retried after 25, 50, 75, 75 ... real seconds, without limit; a load resets the wait.
#include <memory>
#include <string>
#include <vector>

#include "engine/signal.h"
#include "sdk/sdk_sim_settings.h"
#include "services/ad_type_base.h"

namespace Quorvel {

class FullscreenAdType : public AdTypeBase, public std::enable_shared_from_this<FullscreenAdType> {
 public:
  static constexpr int MaxRetryCount = 3;
  static constexpr float RetryInterval = 25.0f;

  int _retryAttempt = 0;

  /// Waits `delay` real seconds, then loads. The wait keeps the object alive, so a retry pending
  /// when the type is disabled still runs its load (which the type may then refuse).
  void TryLoadingAfterDelay(float delay);
  /// The wait the last failure started, in seconds; for tests and logs.
  float LastRetryDelay() const { return lastRetryDelay_; }

 protected:
  /// The failure rule of both types: count the failure (capped) and retry after the wait.
  void RetryAfterFailure();
  /// Asks for a 320 x 480 video bid, hands the answer (bid or error) to the mediation SDK as a
  /// local extra parameter of the unit, then loads.
  void LoadWithHeaderBidding(sdk::AdFormat format, const std::string& slotId, const std::string& adUnitId);
  /// The type's own load (LoadInterstitialAd, LoadRewardedAd).
  virtual void LoadNow() = 0;
  void Disconnect();

  std::vector<engine::ScopedSubscription> subscriptions_;

 private:
  float lastRetryDelay_ = 0;
};

}  // namespace Quorvel

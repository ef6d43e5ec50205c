/*
 * Holds the loading paths that full-screen ad types share: a delayed load, a retry whose wait
 * grows, and a load preceded by a header bid. Each ends in the derived type's LoadNow. The pending
 * callbacks hold the object through shared_from_this, so a shared_ptr must already own it, which
 * rules out calling these from a constructor.
 */
#include "services/fullscreen_ad_type.h"

#include <algorithm>

#include "sdk/header_bidding_sdk.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_clock.h"
#include "services/plenara_logger.h"

namespace Quorvel {
void FullscreenAdType::TryLoadingAfterDelay(float delay) {
  CallAfterRealSeconds(delay, [self = shared_from_this()] { self->LoadNow(); });
}

void FullscreenAdType::RetryAfterFailure() {
  // The count is raised before it is multiplied, so the first failure waits 1 x 25 seconds rather
  // than none.
  _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
  lastRetryDelay_ = static_cast<float>(_retryAttempt) * RetryInterval;
  TryLoadingAfterDelay(lastRetryDelay_);
}

void FullscreenAdType::LoadWithHeaderBidding(sdk::AdFormat format, const std::string& slotId,
                                             const std::string& adUnitId) {
  sdk::HeaderBiddingSdk* hb = sdk::HeaderBiddingSdk::Instance();
  if (!hb) {
    PlenaraLogger::Warn("The header-bidding SDK is not running; loading without a bid");
    LoadNow();
    return;
  }
  std::shared_ptr<FullscreenAdType> self = shared_from_this();
  // Bid and error take the same route, so a failed auction still leads to a load. The parameter is
  // set before LoadNow so that it is in place when the request is made.
  auto handOver = [self, format, adUnitId](const char* key, std::string value) {
    // The SDK is looked up when the answer arrives, not captured with the request, because it may
    // have stopped in between.
    if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance())
      sdk->SetLocalExtraParameter(format, adUnitId, key, std::move(value));
    self->LoadNow();
  };
  hb->RequestVideo(
      slotId, 320, 480,
      [handOver](const sdk::BidResponse& bid) {
        handOver(sdk::MediationSdk::kHeaderBiddingResponseKey, bid.ToString());
      },
      [handOver](const sdk::BidError& error) {
        handOver(sdk::MediationSdk::kHeaderBiddingErrorKey, error.ToString());
      });
}

// Handlers that capture a raw this must be cut off before the object dies. Waits already started
// are not cancelled, and a second call finds an empty list and does nothing.
void FullscreenAdType::Disconnect() {
  for (auto& s : subscriptions_) s.Disconnect();
  subscriptions_.clear();
}

}  // namespace Quorvel

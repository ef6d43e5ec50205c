#pragma once
// The banner ad type: a strip the mediation SDK serves at AdSettings.bannerPosition. A banner
// whose load failed is created again after 25, 50, 75, 75 ... real seconds (a fill resets the
// wait), and shown again only if it was displayed when it failed.
#include <memory>
#include <string>
#include <vector>

#include "engine/signal.h"
#include "services/ad_type_base.h"

namespace sdk {
struct AdInfo;
struct ErrorInfo;
}  // namespace sdk

namespace Quorvel {

class Banner : public AdTypeBase, public std::enable_shared_from_this<Banner> {
 public:
  static constexpr int MaxRetryCount = 3;
  static constexpr float RetryInterval = 25.0f;

  /// Subscribes to the mediation SDK; call Start() next to create (or bid for) the banner.
  Banner();
  void Start();

  bool _isBannerDisplayed = false;
  bool _isBannerCreated = false;
  int _retryAttempt = 0;
  std::string _adUnitID() const;

  bool IsReady() override { return true; }
  /// Creates the banner first when needed; true even when the banner type is inactive.
  bool Show() override;
  void Hide();
  bool IsDisplayed() const { return _isBannerDisplayed; }
  void Dispose() override;

  void CreateMediationBanner();
  /// Bids for a 320 x 50 banner, hands the answer to the mediation SDK, then creates.
  void LoadHeaderBiddingBanner();

  void OnAdLoadFailed(const std::string& adUnitId, const sdk::ErrorInfo& error);
  void OnAdLoaded(const std::string& adUnitId, const sdk::AdInfo& info);
  /// The wait the last failure started, in seconds; 0 while none is pending.
  float PendingRetryDelay() const { return retryPending_ ? lastRetryDelay_ : 0; }

 private:
  /// Creates the banner; `showIt` decides whether it is shown once created.
  void Create(bool showIt);

  std::vector<engine::ScopedSubscription> subscriptions_;
  bool retryPending_ = false;
  bool disposed_ = false;
  float lastRetryDelay_ = 0;
};

}  // namespace Quorvel

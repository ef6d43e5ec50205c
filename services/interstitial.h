#pragma once
// The interstitial ad type: one interstitial kept loaded, shown only when interstitialInterval
// real seconds have passed since the last full-screen ad closed.
#include <string>

#include "services/atomic_event.h"
#include "services/fullscreen_ad_type.h"

namespace sdk {
struct AdInfo;
struct ErrorInfo;
}  // namespace sdk

namespace Quorvel {

class Interstitial : public FullscreenAdType {
 public:
  /// Class-wide, so handlers may be attached before any interstitial exists.
  static AtomicEvent<> OnBeforeShow;
  static AtomicEvent<> OnAfterShow;

  /// Subscribes to the mediation SDK; call Start() next to begin the first load.
  Interstitial();
  /// The first load (header bidding first when it has a key).
  void Start();

  float _lastInterstitialTimestamp = 0;
  float _interval() const;
  std::string _adUnitID() const;

  bool IsReady() override;
  bool Show() override;
  void Dispose() override;
  float GetTimeUntilNextInterstitial() const;
  void LoadInterstitialAd();
  void LoadHeaderBiddingInterstitial();

  // Mediation SDK callbacks.
  void OnAdLoadedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnAdLoadFailedEvent(const std::string& adUnitId, const sdk::ErrorInfo& error);
  void OnAdDisplayFailedEvent(const std::string& adUnitId, const sdk::ErrorInfo& error, const sdk::AdInfo& info);
  void OnAdHiddenEvent(const std::string& adUnitId, const sdk::AdInfo& info);
  void ResetTimer();
  void ResetTimerForRewarded();

 protected:
  void LoadNow() override { LoadInterstitialAd(); }
};

}  // namespace Quorvel

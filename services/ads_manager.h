#pragma once
// The single entry point through which the game shows ads. Class-wide: it owns one object per ad
// type, creates them in the configured order (with a pause after each one created) once both an
// Initialize call and the mediation SDK's readiness have happened, forwards show and readiness
// requests, and disables types at run time. Main thread only, but its events may be added to and
// removed from on any thread. Nothing of it is saved: it lasts one run.
#include <functional>
#include <memory>

#include "engine/camera.h"
#include "services/ad_type.h"
#include "services/atomic_event.h"

namespace Quorvel {

class Interstitial;
class Rewarded;
class Banner;
class AudioAd;
class InSceneAds;

class AdsManager {
 public:
  /// Raised once when the creation sequence completes, then cleared.
  static AtomicEvent<>& OnInitialized();
  /// Raised on every rewarded load while a Rewarded object exists.
  static AtomicEvent<>& OnRewardedAdLoaded();
  // Forward to the ad-type classes' class-wide events, so they may be attached before any object.
  static AtomicEvent<>& OnBeforeInterstitial();
  static AtomicEvent<>& OnAfterInterstitial();
  static AtomicEvent<>& OnBeforeRewarded();
  static AtomicEvent<>& OnAfterRewarded();

  static void Initialize(AdType activeAdTypes);
  /// The services start-up calls this once the mediation SDK is ready.
  static void PrepareManager();
  static bool IsAdTypeActive(AdType type);

  static bool IsInterstitialReady();
  static float GetTimeUntilNextInterstitial();
  static bool ShowInterstitial();
  static bool IsRewardedReady();
  /// Stores the callback (replacing an earlier one) and shows; a null callback shows nothing.
  static bool ShowRewarded(std::function<void()> rewardCallback);
  static bool IsBannerDisplayed();
  static bool IsBannerReady();
  static void ShowBanner();
  static void HideBanner();
  static bool ShowAudioAd();
  static void HideAudioAd();
  static bool IsAudioAdReady();
  /// Pins the audio-logo ad to an interface rectangle; false while there is no audio-logo ad.
  static bool LinkLogoToRect(int position, engine::SceneObject* rectangle, engine::SceneObject* canvas);
  static bool InitializeInSceneAds(engine::Camera* camera);
  static void ChangeInSceneAdsCamera(engine::Camera* camera);

  static void DisableAdType(AdType type);
  static void DisableBanner();
  static void DisableInterstitial();
  static void DisableRewarded();

  // The state, for tests and the benchmark.
  static Interstitial* GetInterstitial();
  static Rewarded* GetRewarded();
  static Banner* GetBanner();
  static AudioAd* GetAudioAd();
  static InSceneAds* GetInSceneAds();
  static bool IsInitializeRequested();
  /// Forgets everything (objects, requests, every event's handlers); a sequence still waiting ends.
  static void ResetForTests();
};

}  // namespace Quorvel

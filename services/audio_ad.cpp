/*
 * Runs the audio-logo ad from the SDK's start to disposal. Initialize subscribes to the SDK's
 * events and starts it; OnInitialized then makes and sets up the ad unit that the show, hide and
 * link calls work on. Until then, and after Dispose, _adUnit is null, so those calls test it
 * first. In automatic mode the mediation SDK's interstitial-hidden event drives the shows, and
 * _shownCount picks the closes that bring one.
 */
#include "services/audio_ad.h"

#include "sdk/attribution_sdk.h"
#include "sdk/audio_logo_sdk.h"
#include "sdk/mediation_sdk.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"
#include "services/privacy.h"

namespace Quorvel {

void AudioAd::ApplicationLifecycleTracker::OnFocusChanged(bool focused) {
  const bool paused = !focused;
  PlenaraLogger::Info("Audio ad: application paused: ", paused ? "true" : "false");
  if (sdk::AudioLogoSdk* sdk = sdk::AudioLogoSdk::Instance()) sdk->OnApplicationPause(paused);
}

AudioAd::~AudioAd() = default;

// Both the flag and a positive count are needed: with the flag on and a count of 0, shows by hand
// still work.
bool AudioAd::AutomaticMode() {
  const AdSettings& ads = PlenaraSettings::CurrentAdSettings();
  return ads.showAudioAdAfterInterstitial && ads.audioAdInterstitialCount > 0;
}

void AudioAd::Initialize() {
  sdk::AudioLogoSdk* sdk = sdk::AudioLogoSdk::Instance();
  if (!sdk) {
    PlenaraLogger::Error("The audio-logo SDK is not running; the audio ad stays without an ad unit");
    return;
  }
  // The handlers are connected before sdk->Initialize, so a start that finished or failed within
  // that call would still reach them.
  initialized_ = sdk->onInitializationFinished.ConnectScoped([this] { OnInitialized(); });
  initFailed_ = sdk->onInitializationFailed.ConnectScoped([](const sdk::AudioLogoError& error) {
    PlenaraLogger::Error("Audio ad SDK failed to initialize with error code: ", error.code,
                         ", and message: ", error.message);
  });
  if (AutomaticMode()) {
    // Without a mediation SDK nothing shows by itself, yet Show still refuses, since AutomaticMode
    // reads only the settings.
    if (sdk::MediationSdk* mediation = sdk::MediationSdk::Instance()) {
      interstitialHidden_ = mediation->Interstitials().hidden.ConnectScoped(
          [this](const std::string& id, const sdk::AdInfo& info) { AutoShowAudioAd(id, info); });
    }
  }
  const AdSettings& ads = PlenaraSettings::CurrentAdSettings();
  sdk->Initialize(ads.AOS_AudioAdApiKey, ads.iOS_storeID);
}

void AudioAd::OnInitialized() {
  // Dropped first, so a repeated event cannot replace the ad unit or add a second lifecycle
  // tracker.
  initialized_.Disconnect();
  sdk::AudioLogoSdk* sdk = sdk::AudioLogoSdk::Instance();
  if (!sdk) return;
  _adUnit = sdk->CreateAdUnit(sdk::AudioAdUnitType::AudioLogo);
  if (!_adUnit) {
    PlenaraLogger::Error("The audio-logo SDK gave no ad unit; audio ads stay off");
    return;
  }
  const AudioAdPosition& at = PlenaraSettings::CurrentAdSettings().audioAdPosition;
  _adUnit->SetLogoPlacement(at.audioAdLogoAnchor, at.audioAdLogoOffsetX, at.audioAdLogoOffsetY, at.audioAdLogoSize);
  sdk->MainThreadObject().AddComponent<ApplicationLifecycleTracker>();
  // GDPR consent is sent only when the applicability value is exactly 1; do-not-sell is sent in
  // every case, as the opposite of the same consent flag.
  if (Privacy::IS_GDPR_APPLICABLE() == 1) sdk->SetGdprConsent(Privacy::HAS_ATT_CONSENT, Privacy::TCString());
  sdk->SetDoNotSell(!Privacy::HAS_ATT_CONSENT, Privacy::CCPA_STRING);
  sdk->SetIsChildDirected(false);
  impression_ =
      _adUnit->onAdImpression.ConnectScoped([this](const sdk::AudioImpressionData& data) { OnAdImpression(data); });
}

// Answers for the SDK's start alone; whether an ad is loaded is asked of the unit in Show.
bool AudioAd::IsReady() {
  const sdk::AudioLogoSdk* sdk = sdk::AudioLogoSdk::Instance();
  if (sdk && sdk->IsInitialized()) return true;
  PlenaraLogger::Info("Audio ad SDK is not initialized");
  return false;
}

bool AudioAd::Show() {
  if (AutomaticMode()) {
    PlenaraLogger::Warn("Audio ad is set to show after every ",
                        PlenaraSettings::CurrentAdSettings().audioAdInterstitialCount,
                        " interstitials; do you really want to show it by hand? Turn showAudioAdAfterInterstitial off "
                        "for that");
    return false;
  }
  if (_adUnit && _adUnit->IsAdAvailable()) {
    PlenaraLogger::Info("Showing audio ad");
    _adUnit->ShowAd();
    return true;
  }
  PlenaraLogger::Info("Audio ad unit is not available yet");
  return false;
}

void AudioAd::Hide() {
  PlenaraLogger::Info("Hiding audio ad");
  if (_adUnit) _adUnit->CloseAd();
}

bool AudioAd::LinkLogoToRect(int position, engine::SceneObject* rectangle, engine::SceneObject* canvas) {
  if (!_adUnit) {
    PlenaraLogger::Error("Audio ad is not initialized; the logo cannot be linked");
    return false;
  }
  // An anchored logo already has its place from OnInitialized, so linking is refused and the
  // caller gets false.
  if (PlenaraSettings::CurrentAdSettings().audioAdPosition.useScreenPositioning) {
    PlenaraLogger::Info("Audio ad uses screen positioning; the anchor component must not be used");
    return false;
  }
  _adUnit->LinkLogoToRect(rectangle, canvas, position, true);
  return true;
}

// Without an ad unit (no start yet, or a failed one) the ad is unavailable like any other: the
// count is taken back and the next close tries again.
void AudioAd::AutoShowAudioAd(const std::string&, const sdk::AdInfo&) {
  const int count = PlenaraSettings::CurrentAdSettings().audioAdInterstitialCount;
  const std::int32_t n = _shownCount;
  _shownCount = n + 1;
  // n is the count before this close. With a count of 2, n = 0, 2, 4 passes, which is the 1st, 3rd
  // and 5th close. The test for a count of 0 must come first, or the modulo would divide by zero.
  if (count <= 0 || n % count != 0) return;
  if (_adUnit && _adUnit->IsAdAvailable()) {
    PlenaraLogger::Info("Showing audio ad after interstitial");
    _adUnit->ShowAd();
    return;
  }
  PlenaraLogger::Info("Audio ad unit is not available yet");
  // If n = 2 found no ad, the count returns to 2, so the next close passes the same test instead
  // of waiting for n = 4.
  _shownCount = n;
}

void AudioAd::OnAdImpression(const sdk::AudioImpressionData& impressionData) {
  sdk::AttributionSdk* attribution = sdk::AttributionSdk::Instance();
  if (!attribution || !attribution->IsInitialized()) {
    PlenaraLogger::Info("Attribution SDK is not running; audio ad revenue is not reported");
    return;
  }
  // The SDK gives revenue per thousand impressions; attribution takes it per impression.
  attribution->TrackAdRevenue({AD_PLATFORM, AD_CURRENCY, impressionData.revenue / 1000.0, "", "",
                               impressionData.placementId, impressionData.adUnitType});
}

// Subscriptions go before the unit, so no event can call back into this object while the unit is
// torn down.
void AudioAd::Dispose() {
  interstitialHidden_.Disconnect();
  initialized_.Disconnect();
  initFailed_.Disconnect();
  impression_.Disconnect();
  if (_adUnit) _adUnit->Dispose();
  _adUnit.reset();
}

}  // namespace Quorvel

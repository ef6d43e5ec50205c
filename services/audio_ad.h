#pragma once
// The audio-logo ad type, served by the audio-logo SDK: once that SDK has started it makes one
// logo ad unit and places its logo; in automatic mode it shows after every
// audioAdInterstitialCount-th closed interstitial (the 1st, then every count-th after), and an ad
// that is not available then is tried again at the next close. Without an ad unit (the SDK has
// not started, or its start failed) every show is refused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/signal.h"
#include "services/ad_type_base.h"

namespace engine {
class SceneObject;
}

namespace sdk {
class AudioLogoAdUnit;
struct AdInfo;
struct AudioImpressionData;
}  // namespace sdk

namespace Quorvel {

class AudioAd : public AdTypeBase {
 public:
  /// The audio-ad platform, as its revenue is reported.
  static constexpr const char* AD_PLATFORM = "Sonet";
  static constexpr const char* AD_CURRENCY = "USD";

  /// Forwards the app's pause and resume (its focus) to the audio-logo SDK.
  class ApplicationLifecycleTracker : public engine::Component {
   public:
    void OnFocusChanged(bool focused) override;
  };

  std::shared_ptr<sdk::AudioLogoAdUnit> _adUnit;
  std::int32_t _shownCount = 0;

  AudioAd() = default;
  ~AudioAd() override;
  void Initialize();
  bool IsReady() override;
  bool Show() override;
  void Hide();
  bool LinkLogoToRect(int position, engine::SceneObject* rectangle, engine::SceneObject* canvas);
  void Dispose() override;

  void OnInitialized();
  void AutoShowAudioAd(const std::string& adUnitId, const sdk::AdInfo& adInfo);
  void OnAdImpression(const sdk::AudioImpressionData& impressionData);

 private:
  static bool AutomaticMode();

  engine::ScopedSubscription initialized_, initFailed_, interstitialHidden_, impression_;
};

}  // namespace Quorvel

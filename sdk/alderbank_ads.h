#pragma once
// The Android SDK class of the mediated network "Alderbank", as the device bridge reaches it:
// two static setters choose after how many seconds its HTML and its video interstitials offer
// their close button. Unset, an interstitial of this network can be closed only when it ends.
// The stand-in's interstitials are video ones.
#include <algorithm>
#include <optional>

namespace sdk {

class AlderbankAds {
 public:
  static constexpr const char* kClassName = "com.alderbank.sdk.AlderbankAds";
  static constexpr const char* kNetworkName = "Alderbank";

  static void setHtmlInterstitialSkipOffset(int seconds) { html_ = seconds; }
  static void setVideoInterstitialSkipOffset(int seconds) { video_ = seconds; }
  static std::optional<int> HtmlInterstitialSkipOffset() { return html_; }
  static std::optional<int> VideoInterstitialSkipOffset() { return video_; }
  /// When this network's interstitial of `length` seconds may be closed.
  static float InterstitialSkipTime(float length) {
    return video_ && *video_ >= 0 ? std::min(static_cast<float>(*video_), length) : length;
  }
  /// Back to unset; for tests.
  static void Reset() { html_.reset(), video_.reset(); }

 private:
  static inline std::optional<int> html_, video_;
};

}  // namespace sdk

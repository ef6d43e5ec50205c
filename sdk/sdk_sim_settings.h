#pragma once
// How the simulated advertising SDKs behave: content/sdk_sim.json (or the file given with
// --sdk-sim), one section per SDK, named like its file in sdk/. Read once at start; a bad file or
// field is refused with the file, the field and the reason.
#include <array>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"
#include "sdk/ad_error_code.h"
#include "sdk/review_error_code.h"

namespace sdk {

/// The three formats the mediation SDK serves, as its revenue reports name them.
enum class AdFormat { Interstitial, Rewarded, Banner };
inline constexpr std::array<std::string_view, 3> kAdFormatNames = {"INTER", "REWARDED", "BANNER"};
inline std::string_view AdFormatName(AdFormat f) { return kAdFormatNames[static_cast<int>(f)]; }

struct FormatSim {
  float fillRate = 1.0f;                                                             ///< share of loads that fill, 0..1
  std::pair<float, float> loadLatency{0.5f, 1.5f};                                   ///< real seconds, low..high
  std::vector<std::pair<AdErrorCode, float>> failures{{AdErrorCode::NoFill, 1.0f}};  ///< weights
  float displayFailRate = 0.0f;
  float closeEarlyRate = 0.0f;
  float adLength = 15.0f;  ///< real seconds; for banners, the time between refreshes
  float skipTime = 5.0f;   ///< real seconds before an interstitial can be closed
  double revenue = 0.0;    ///< USD per impression (a banner's every refresh while shown)
  std::vector<std::string> networks{"SimNetwork"};
};

/// A scripted load: a fill, or a failure with its code.
struct ScriptedLoad {
  bool fill = true;
  AdErrorCode error = AdErrorCode::NoFill;
};

enum class ViewOutcome { Watch, CloseEarly, DisplayFail, RewardAfterHidden };

struct MediationSim {
  float initLatency = 0.5f;  ///< real seconds from the start call to the initialised event
  std::array<FormatSim, 3> formats;
  std::deque<ScriptedLoad> scriptedLoads;  ///< used up, in order, before any random draw
  std::deque<ViewOutcome> scriptedViews;
  std::deque<ScriptedLoad> scriptedBannerLoads;  ///< banners' own script, used up the same way
  FormatSim& Format(AdFormat f) { return formats[static_cast<int>(f)]; }
  const FormatSim& Format(AdFormat f) const { return formats[static_cast<int>(f)]; }
};

struct HeaderBiddingSim {
  float bidRate = 1.0f;  ///< share of requests answered with a bid, 0..1
  std::pair<float, float> latency{0.1f, 0.3f};
  double bidPrice = 0.5;  ///< USD per thousand, in the bid responses
};

struct InSceneSim {};

/// How a partner SDK's initialisation ends: it succeeds, fails (reports uninitialised) or throws.
enum class SdkInitOutcome { Succeed, Fail, Throw };

struct SocialSim {
  SdkInitOutcome initialization = SdkInitOutcome::Succeed;
};

struct AttributionSim {
  SdkInitOutcome initialization = SdkInitOutcome::Succeed;
};

/// The audio-logo SDK: how its start ends and how its ads fill, play and pay.
struct AudioLogoSim {
  SdkInitOutcome initialization = SdkInitOutcome::Succeed;  ///< "throw" fails the start as "fail" does
  float initLatency = 0.5f;                                 ///< real seconds to the finished or failed event
  float fillRate = 0.8f;
  std::pair<float, float> loadLatency{1.0f, 3.0f};
  float adLength = 12.0f;  ///< seconds the logo plays, standing still while paused
  double revenue = 1.5;    ///< per impression, as the SDK reports it: USD per thousand
};

struct AnalyticsSim {
  float initDelay = 0.5f;  ///< real seconds from the initialise call to the SDK being ready
  bool initFails = false;  ///< the initialisation ends unready: events stay marked early
};

/// How one store review operation ends once its latency has passed: success, a named error, or
/// (for tests of the caller) the call itself throws.
struct ReviewStepSim {
  enum class Kind { Succeed, Error, Throw };
  Kind kind = Kind::Succeed;
  ReviewErrorCode error = ReviewErrorCode::NoError;
};

/// The store's in-app review interface.
struct StoreReviewSim {
  float requestLatency = 0.3f;  ///< real seconds from the request to its end
  float launchLatency = 0.5f;   ///< real seconds from the launch to the rating dialog (or its end)
  ReviewStepSim request;
  ReviewStepSim launch;
  /// The store's prompt quota is used up: the launch ends with success but shows nothing.
  bool quotaReached = false;
  /// The store page the dialog links to; an http(s) address.
  std::string storePage = "https://store.example.com/apps/ravelock";
};

struct SdkSimSettings {
  MediationSim mediation;
  HeaderBiddingSim headerBidding;
  InSceneSim inScene;
  SocialSim social;
  AttributionSim attribution;
  AudioLogoSim audioLogo;
  AnalyticsSim analytics;
  StoreReviewSim storeReview;

  /// Reads the sections; `source` (the file name) begins every error.
  static engine::Result<SdkSimSettings> Parse(const nlohmann::json& json, std::string_view source);
  static engine::Result<SdkSimSettings> LoadFile(const std::string& path);
};

/// "watch", "close-early", "display-fail" or "reward-after-hidden".
std::string_view ViewOutcomeName(ViewOutcome outcome);

}  // namespace sdk

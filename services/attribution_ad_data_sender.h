#pragma once
// Reports every paid ad impression to the attribution SDK, and the 5th and 10th rewarded and
// interstitial impressions of a run as named events. The counters last one run.
#include <cstdint>
#include <string>

#include "sdk/mediation_sdk.h"

namespace Quorvel {

class AttributionAdDataSender {
 public:
  static constexpr const char* kAdPlatform = "SimMediation";
  static inline std::int32_t IS_COUNT = 0;
  static inline std::int32_t RV_COUNT = 0;

  /// Revenue to the attribution SDK, then the impression counters; without an attribution SDK
  /// only the counters move.
  static void SendAdData(const std::string& adUnitId, const sdk::AdInfo& adInfo);
  static void Reset() { IS_COUNT = RV_COUNT = 0; }
};

}  // namespace Quorvel

#pragma once
// One mediated network keeps its interstitials on screen until they end unless told otherwise:
// before the first scene this sets, through the device bridge, the seconds after which its HTML
// and video interstitials may be skipped. It never fails the start-up; a failure is logged.
#include "sdk/alderbank_ads.h"

namespace Quorvel {

class SkipOffsetWorkaround {
 public:
  static constexpr int INTERSTITIAL_SKIP_OFFSET = 5;  ///< seconds
  /// The bridge class whose static setters take the offset.
  static constexpr const char* kNetworkClass = sdk::AlderbankAds::kClassName;

  static void SetOffset();
  /// The same with another class name; tests use a missing one.
  static void SetOffset(const char* networkClass);
};

}  // namespace Quorvel

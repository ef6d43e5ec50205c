#pragma once
// What the game asks of advertising: the upgrade cards and the advertised areas call these. The
// ads handler answers them while it runs; without one every request is dropped with an error line.
// A granted reward comes back through the rewards' own entry points (the rewarded card's
// OnSucces, UnlockerHandler::RewardUnlock), never through a callback kept here.
#include "ads/reward_info.h"

namespace engine {
class SceneObject;
}

namespace OrvikAds {

class AdRequests {
 public:
  virtual ~AdRequests() = default;
  /// An interstitial at a moment the game chose (after an upgrade bought with money).
  virtual void ShowInterstitialInstant() = 0;
  /// A rewarded ad for `reward`, asked for by `source` (may be null).
  virtual void ShowRewardedAd(const RewardInfo& reward, engine::SceneObject* source) = 0;
  /// The pop-up that offers a rewarded ad for the advertised area last tapped.
  virtual void OpenGearAreaPopUp() = 0;

  /// Who answers now; never null.
  static AdRequests& Current();
  /// Makes `requests` answer from now on; nullptr leaves none. The caller keeps it alive while
  /// installed.
  static void SetCurrent(AdRequests* requests);
  /// Someone answers (an ads handler or a test's double).
  static bool Installed();
};

}  // namespace OrvikAds

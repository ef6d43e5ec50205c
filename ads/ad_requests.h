#pragma once
// What the game asks of advertising: the upgrade cards and the advertised areas call these. The
// ads handler answers them once it runs; until then NoAds does, which grants nothing and says so.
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
  /// Makes `requests` answer from now on; nullptr brings NoAds back. The caller keeps it alive
  /// while installed.
  static void SetCurrent(AdRequests* requests);
};

/// The answer while the game has no ads: every rewarded request is refused with one info line.
class NoAds final : public AdRequests {
 public:
  void ShowInterstitialInstant() override;
  void ShowRewardedAd(const RewardInfo& reward, engine::SceneObject* source) override;
  void OpenGearAreaPopUp() override;
};

}  // namespace OrvikAds

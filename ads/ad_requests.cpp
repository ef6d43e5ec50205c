#include "ads/ad_requests.h"

#include "engine/log.h"

namespace OrvikAds {

namespace {

// The answer while no ads handler runs: a scene built without one is our mistake, so each
// request says what it lost.
class MissingHandler final : public AdRequests {
 public:
  void ShowInterstitialInstant() override { engine::LogError(kMissing, "the interstitial is not shown"); }
  void ShowRewardedAd(const RewardInfo& reward, engine::SceneObject*) override {
    engine::LogError(kMissing, "the rewarded ad for ", RewardInfo::TypeName(reward.myReward), " is not shown");
  }
  void OpenGearAreaPopUp() override { engine::LogError(kMissing, "the gear-area pop-up is not opened"); }

 private:
  static constexpr const char* kMissing = "ads: no ads handler in the scene; ";
};

MissingHandler gMissing;
AdRequests* gCurrent = &gMissing;

}  // namespace

AdRequests& AdRequests::Current() { return *gCurrent; }

void AdRequests::SetCurrent(AdRequests* requests) { gCurrent = requests ? requests : &gMissing; }

bool AdRequests::Installed() { return gCurrent != &gMissing; }

}  // namespace OrvikAds

#include "ads/ad_requests.h"

#include "engine/log.h"

namespace OrvikAds {

namespace {

NoAds gNoAds;
AdRequests* gCurrent = &gNoAds;

constexpr const char* kNotAvailable = "rewarded ads are not available yet";

}  // namespace

AdRequests& AdRequests::Current() { return *gCurrent; }

void AdRequests::SetCurrent(AdRequests* requests) { gCurrent = requests ? requests : &gNoAds; }

void NoAds::ShowInterstitialInstant() { engine::LogDebug("interstitial skipped: no ads in this build"); }

void NoAds::ShowRewardedAd(const RewardInfo& reward, engine::SceneObject*) {
  engine::LogInfo(kNotAvailable, " (asked for ", RewardInfo::TypeName(reward.myReward), ")");
}

void NoAds::OpenGearAreaPopUp() { engine::LogInfo(kNotAvailable, " (asked for the area pop-up)"); }

}  // namespace OrvikAds

#pragma once
// A test double for the game's ad requests: installs itself while it lives and records every
// request; a test grants a reward by calling the reward's own entry point afterwards.
#include <vector>

#include "ads/ad_requests.h"

namespace OrvikAds {

class RecordingAdRequests final : public AdRequests {
 public:
  enum class Kind { Interstitial, Rewarded, GearAreaPopUp };
  struct Request {
    Kind kind;
    RewardInfo reward;  // Default unless a rewarded ad
    engine::SceneObject* source = nullptr;
  };

  RecordingAdRequests() { SetCurrent(this); }
  ~RecordingAdRequests() override { SetCurrent(nullptr); }
  RecordingAdRequests(const RecordingAdRequests&) = delete;
  RecordingAdRequests& operator=(const RecordingAdRequests&) = delete;

  void ShowInterstitialInstant() override { requests.push_back({Kind::Interstitial, {}, nullptr}); }
  void ShowRewardedAd(const RewardInfo& reward, engine::SceneObject* source) override {
    requests.push_back({Kind::Rewarded, reward, source});
  }
  void OpenGearAreaPopUp() override { requests.push_back({Kind::GearAreaPopUp, {}, nullptr}); }

  int Count(Kind kind) const {
    int n = 0;
    for (const Request& r : requests) n += r.kind == kind;
    return n;
  }

  std::vector<Request> requests;
};

}  // namespace OrvikAds

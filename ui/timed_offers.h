#pragma once
// The timed offers' content ("offers.json"): what each offer grants and says. The offers are
// parallel to the display's boost buttons and grant only boosts that last a while, which the
// load checks, so an answered offer always shows the button of its own boost.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/reward_info.h"
#include "engine/platform/resources.h"
#include "engine/result.h"

struct TimedOffer {
  OrvikAds::RewardInfo::RewardAdTypes reward = OrvikAds::RewardInfo::RewardAdTypes::Default;
  std::string title;
  std::string text;
};

struct TimedOffers {
  static constexpr const char* kFile = "offers.json";

  std::vector<TimedOffer> offers;

  /// Reads {"offers":[{"reward":"DoubleIncome","title":..,"text":..},..]}; `buttons` are the boost
  /// buttons' kinds in order. Errors name `source`, the offer and the reason.
  static engine::Result<std::shared_ptr<const TimedOffers>> FromJson(
      const nlohmann::json& root, std::string_view source,
      std::span<const OrvikAds::RewardInfo::RewardAdTypes> buttons);
  static engine::Result<std::shared_ptr<const TimedOffers>> Load(
      const engine::Resources& resources, std::span<const OrvikAds::RewardInfo::RewardAdTypes> buttons);
};

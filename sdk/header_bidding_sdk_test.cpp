/*
 * Drives the SDK inside a real scene and counts which callbacks arrive. The first test checks
 * timing and bid rate over 100 requests for each rate; the second checks the error given without
 * Initialize.
 */
#include "sdk/header_bidding_sdk.h"

#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/scene.h"

namespace sdk {
namespace {

struct Answers {
  int bids = 0, errors = 0;
  std::vector<double> at;
};

// Requests of both sizes are answered after the latency, on the main thread, at the bid rate.
TEST(HeaderBidding, RequestsAreAnsweredAfterTheLatencyAtTheBidRate) {
  for (const float rate : {0.0f, 1.0f, 0.5f}) {
    SCOPED_TRACE(rate);
    engine::Scene scene;
    HeaderBiddingSim sim;
    sim.bidRate = rate;
    // Equal bounds fix the latency, so all the requests of a round come due together.
    sim.latency = {0.25f, 0.25f};
    auto& hb = scene.CreateObject("hb").AddComponent<HeaderBiddingSdk>(sim, 3, std::filesystem::path{});
    hb.Initialize("app");
    Answers a;
    for (int i = 0; i < 100; ++i) {
      auto success = [&](const BidResponse& r) {
        EXPECT_FALSE(r.ToString().empty());
        ++a.bids;
        a.at.push_back(scene.GetClock().realTime);
      };
      auto failure = [&](const BidError&) {
        ++a.errors;
        a.at.push_back(scene.GetClock().realTime);
      };
      if (i % 2)
        hb.RequestVideo("v", 320, 480, success, failure);
      else
        hb.RequestBanner("b", 320, 50, success, failure);
    }
    // At 1/60 s a step, 14 steps reach 0.233 s and 16 reach 0.267 s, on either side of the 0.25 s
    // latency.
    scene.Step(14);
    EXPECT_EQ(a.bids + a.errors, 0);
    scene.Step(2);
    EXPECT_EQ(a.bids + a.errors, 100);
    const int expected = static_cast<int>(rate * 100);
    // Rates 0 and 1 must match exactly; at 0.5, 30 to 70 bids pass.
    EXPECT_NEAR(a.bids, expected, rate == 0.5f ? 20 : 0);
    EXPECT_EQ(hb.Requests()[0], "banner b 320x50");
    EXPECT_EQ(hb.Requests()[1], "video v 320x480");
  }
}

TEST(HeaderBidding, WithoutInitialisationEveryRequestFails) {
  engine::Scene scene;
  auto& hb = scene.CreateObject("hb").AddComponent<HeaderBiddingSdk>(HeaderBiddingSim{}, 3, std::filesystem::path{});
  std::string error;
  // The success callback may be null, as the SDK checks each before calling it.
  hb.RequestVideo("v", 320, 480, nullptr, [&](const BidError& e) { error = e.message; });
  scene.Step(60);
  EXPECT_EQ(error, "not initialised");
}

}  // namespace
}  // namespace sdk

#include "sdk/sdk_sim_settings.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

TEST(SdkSimSettings, TheShippedFileReads) {
  auto s = SdkSimSettings::LoadFile(std::string(RAVELOCK_CONTENT_DIR) + "/sdk_sim.json");
  ASSERT_TRUE(s) << s.ErrorMessage();
  EXPECT_GT(s->mediation.Format(AdFormat::Rewarded).adLength, s->mediation.Format(AdFormat::Rewarded).skipTime);
  EXPECT_FALSE(s->mediation.Format(AdFormat::Interstitial).networks.empty());
}

TEST(SdkSimSettings, PartnersCanBeSetToFailOrThrow) {
  auto s = SdkSimSettings::Parse(nlohmann::json::parse(R"({"social": {"initialization": "fail"},
                                                           "attribution": {"initialization": "throw"},
                                                           "audio_logo": {"initialization": "fail", "adLength": 8},
                                                           "analytics": {"initDelay": 3, "initialization": "fail"}})"),
                                 "x.json");
  ASSERT_TRUE(s) << s.ErrorMessage();
  EXPECT_EQ(s->social.initialization, SdkInitOutcome::Fail);
  EXPECT_EQ(s->attribution.initialization, SdkInitOutcome::Throw);
  EXPECT_EQ(s->audioLogo.initialization, SdkInitOutcome::Fail);
  EXPECT_EQ(s->audioLogo.adLength, 8.0f);
  EXPECT_EQ(s->analytics.initDelay, 3.0f);
  EXPECT_TRUE(s->analytics.initFails);
}

TEST(SdkSimSettings, TheStoreReviewEndsAsSet) {
  auto s = SdkSimSettings::Parse(nlohmann::json::parse(R"({"store_review": {"request": "error:network-error",
                                                           "launch": "throw", "quotaReached": true,
                                                           "requestLatency": 0, "storePage": "https://a.example.org/p"}})"),
                                 "x.json");
  ASSERT_TRUE(s) << s.ErrorMessage();
  EXPECT_EQ(s->storeReview.request.kind, ReviewStepSim::Kind::Error);
  EXPECT_EQ(s->storeReview.request.error, ReviewErrorCode::NetworkError);
  EXPECT_EQ(s->storeReview.launch.kind, ReviewStepSim::Kind::Throw);
  EXPECT_TRUE(s->storeReview.quotaReached);
  EXPECT_EQ(s->storeReview.requestLatency, 0.0f);
  EXPECT_EQ(s->storeReview.storePage, "https://a.example.org/p");
}

TEST(SdkSimSettings, ScriptsReadInOrder) {
  auto s = SdkSimSettings::Parse(nlohmann::json::parse(R"({"mediation": {"script": {"loads": ["fill", "error:timeout"],
                                                           "views": ["close-early", "reward-after-hidden"],
                                                           "bannerLoads": ["error:no-fill"]}}})"),
                                 "x.json");
  ASSERT_TRUE(s) << s.ErrorMessage();
  ASSERT_EQ(s->mediation.scriptedBannerLoads.size(), 1u);
  EXPECT_FALSE(s->mediation.scriptedBannerLoads[0].fill);
  ASSERT_EQ(s->mediation.scriptedLoads.size(), 2u);
  EXPECT_TRUE(s->mediation.scriptedLoads[0].fill);
  EXPECT_EQ(s->mediation.scriptedLoads[1].error, AdErrorCode::Timeout);
  EXPECT_EQ(s->mediation.scriptedViews,
            (std::deque<ViewOutcome>{ViewOutcome::CloseEarly, ViewOutcome::RewardAfterHidden}));
}

TEST(SdkSimSettings, ABadFieldIsRefusedWithTheFileTheFieldAndTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "x.json: (top): must be an object"},
      {R"({"mediatoin": {}})", "x.json: (top).mediatoin: is not a known field"},
      {R"({"social": {"initialization": "crash"}})",
       "x.json: social.initialization: must be \"succeed\", \"fail\" or \"throw\""},
      {R"({"attribution": {"init": "fail"}})", "x.json: attribution.init: is not a known field"},
      {R"({"mediation": {"formats": {"INTER": {"fillRate": 1.5}}}})",
       "x.json: mediation.formats.INTER.fillRate: must be from 0 to 1"},
      {R"({"mediation": {"formats": {"VIDEO": {}}}})", "x.json: mediation.formats.VIDEO: is not a known field"},
      {R"({"mediation": {"formats": {"REWARDED": {"loadLatency": [3, 1]}}}})",
       "x.json: mediation.formats.REWARDED.loadLatency: needs 0 <= low <= high"},
      {R"({"mediation": {"formats": {"INTER": {"failures": {"no-fil": 1}}}}})",
       "x.json: mediation.formats.INTER.failures.no-fil: is not an error name"},
      {R"({"mediation": {"formats": {"INTER": {"failures": {"timeout": 0}}}}})",
       "x.json: mediation.formats.INTER.failures: needs at least one weight above 0"},
      {R"({"mediation": {"formats": {"INTER": {"adLength": 5, "skipTime": 6}}}})",
       "x.json: mediation.formats.INTER.skipTime: must not be longer than adLength"},
      {R"({"mediation": {"formats": {"BANNER": {"networks": []}}}})",
       "x.json: mediation.formats.BANNER.networks: must be a list of network names"},
      {R"({"mediation": {"script": {"loads": ["error:nope"]}}})",
       "x.json: mediation.script.loads: \"error:nope\" is neither fill nor error:NAME"},
      {R"({"mediation": {"script": {"views": ["skip"]}}})",
       "x.json: mediation.script.views: \"skip\" is not watch, close-early"},
      {R"({"header_bidding": {"bidRate": "high"}})", "x.json: header_bidding.bidRate: must be a number"},
      {R"({"in_scene": {"key": "k"}})", "x.json: in_scene.key: is not a known field"},
      {R"({"audio_logo": {"fillRate": 2}})", "x.json: audio_logo.fillRate: must be from 0 to 1"},
      {R"({"audio_logo": {"logo": 1}})", "x.json: audio_logo.logo: is not a known field"},
      {R"({"mediation": {"script": {"bannerLoads": ["maybe"]}}})",
       "x.json: mediation.script.bannerLoads: \"maybe\" is neither fill nor error:NAME"},
      {R"({"analytics": {"initialization": "throw"}})",
       "x.json: analytics.initialization: must be \"succeed\" or \"fail\""},
      {R"({"analytics": {"initDelay": -1}})", "x.json: analytics.initDelay: must be from 0 to 60"},
      {R"({"analytics": {"gameKey": "k"}})", "x.json: analytics.gameKey: is not a known field"},
      {R"({"store_review": {"launch": "error:nope"}})", "x.json: store_review.launch: must be \"succeed\""},
      {R"({"store_review": {"storePage": "ftp://x"}})", "x.json: store_review.storePage: must be an http"},
      {R"({"store_review": {"quotaReached": 1}})", "x.json: store_review.quotaReached: must be true or false"},
      {R"({"store_review": {"requestLatency": -1}})", "x.json: store_review.requestLatency: must be from 0"},
  };
  for (const auto& [text, message] : cases) {
    auto s = SdkSimSettings::Parse(nlohmann::json::parse(text), "x.json");
    ASSERT_FALSE(s) << text;
    EXPECT_EQ(s.ErrorMessage().rfind(message, 0), 0u) << s.ErrorMessage();
  }
  auto missing = SdkSimSettings::LoadFile("/nonexistent/sdk_sim.json");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.ErrorMessage().find("/nonexistent/sdk_sim.json"), std::string::npos);
}

}  // namespace
}  // namespace sdk

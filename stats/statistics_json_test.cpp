/*
 * Checks that statistics survive a trip through JSON text, that long histories are trimmed, and
 * that a single damaged field is refused by name. The refusal cases start from the same valid
 * sample, so the damage is the only cause of the error.
 */
#include "stats/statistics_json.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/json_load.h"

namespace {

// The totals and counts are all non-zero and differ from each other, so a field that is skipped or
// swapped shows up in the comparison. The fractions are exact in binary, so equality can be
// strict.
Statistics Sample() {
  Statistics s;
  s.gameSeconds = 3725.5;
  s.realSeconds = 3800.25;
  s.moneyEarned = 1.5e9;
  s.gearsPlaced = 812;
  s.gearsJoined = 40;
  s.gearsSold = 95;
  s.highestPartLevel = 7;
  s.areasOpened = 4;
  s.upgradesBought = 61;
  s.interstitialsWatched = 3;
  s.rewardedWatched = 5;
  s.AddSample({60, 1.5, 20});
  s.AddSample({120, 2.25, 0});
  return s;
}

TEST(StatisticsJson, RoundTripKeepsEveryField) {
  const Statistics s = Sample();
  // Dumped and parsed again, not just handed over, so the counts arrive as the parser types them.
  auto back = StatisticsFromJson(engine::ParseJson(StatisticsToJson(s).dump(), "t").Value(), "t");
  ASSERT_TRUE(back) << back.ErrorMessage();
  EXPECT_EQ(*back, s);
}

TEST(StatisticsJson, HistoryKeepsOnlyTheNewestSamples) {
  Statistics s;
  // 245 samples go in and 240 stay, so the first five are gone and the front is the sixth, at 360
  // seconds.
  for (std::size_t i = 1; i <= Statistics::kKeptSamples + 5; ++i) s.AddSample({60.0 * static_cast<double>(i), 1, 1});
  ASSERT_EQ(s.history.size(), Statistics::kKeptSamples);
  EXPECT_EQ(s.history.front().gameSeconds, 6 * 60.0);
  // A file holding more (written by hand, or by a later build keeping more) is cut the same way.
  nlohmann::json j = StatisticsToJson(s);
  // The added row makes 241. Its time is later than the last one, 14700, so the order check lets
  // it through and the front is dropped.
  j["history"].push_back({1e6, 1, 1});
  auto back = StatisticsFromJson(j, "t");
  ASSERT_TRUE(back) << back.ErrorMessage();
  EXPECT_EQ(back->history.size(), Statistics::kKeptSamples);
  EXPECT_EQ(back->history.back().gameSeconds, 1e6);
}

TEST(StatisticsJson, RefusesWhatIsNotOursAndNamesTheField) {
  // The third member is text the error must contain, so a refusal for some other reason fails the
  // test.
  const struct {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* named;
  } cases[] = {
      {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "not a JSON object"},
      {"no version", [](nlohmann::json& j) { j.erase("version"); }, "\"version\""},
      {"a later version", [](nlohmann::json& j) { j["version"] = 2; }, "\"version\""},
      {"negative time", [](nlohmann::json& j) { j["gameSeconds"] = -1; }, "\"gameSeconds\""},
      {"text for money", [](nlohmann::json& j) { j["moneyEarned"] = "lots"; }, "\"moneyEarned\""},
      {"missing count", [](nlohmann::json& j) { j.erase("gearsSold"); }, "\"gearsSold\""},
      {"fraction of a count", [](nlohmann::json& j) { j["gearsJoined"] = 2.5; }, "\"gearsJoined\""},
      {"count past int64", [](nlohmann::json& j) { j["gearsPlaced"] = 18446744073709551615ull; }, "\"gearsPlaced\""},
      {"level past int32", [](nlohmann::json& j) { j["highestPartLevel"] = 1ll << 40; }, "\"highestPartLevel\""},
      {"history not a list", [](nlohmann::json& j) { j["history"] = 3; }, "\"history\""},
      {"short sample",
       [](nlohmann::json& j) {
         // Two numbers in braces make a list of two, which is refused for its length.
         j["history"][0] = {60, 1};
       },
       "history sample 0"},
      {"negative balance",
       [](nlohmann::json& j) {
         // The time still follows 60, so the negative balance is the only thing wrong.
         j["history"][1] = {120, 1, -5};
       },
       "history sample 1"},
      {"samples out of order", [](nlohmann::json& j) { j["history"][1][0] = 30; }, "history sample 1"},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so one case's damage does not carry into the next.
    nlohmann::json j = StatisticsToJson(Sample());
    c.damage(j);
    auto r = StatisticsFromJson(j, "stats.json");
    ASSERT_FALSE(r) << c.what;
    EXPECT_NE(r.ErrorMessage().find("stats.json: "), std::string::npos) << c.what << ": " << r.ErrorMessage();
    EXPECT_NE(r.ErrorMessage().find(c.named), std::string::npos) << c.what << ": " << r.ErrorMessage();
  }
}

}  // namespace

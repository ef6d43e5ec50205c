// The autoplay bot plays the real game through the pointer, headless, for ten minutes of game time.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "core/cref_value.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

using test_support::ProgramPath;
using test_support::RunProgram;

std::string SummaryOf(const std::string& output) {
  const auto at = output.rfind("autoplay: ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

/// The bot playing `seconds` of game time headless with `seed`, from the folder `data`.
test_support::ProgramResult PlayHeadless(const char* seconds, const char* seed, const engine::ScratchFolder& data) {
  return RunProgram(ProgramPath("app/ravelock/ravelock"),
                    {"--headless", "--autoplay", "--seconds", seconds, "--seed", seed, "--data-dir",
                     data.Path().string(), "--log-level", "warning"});
}

TEST(Autoplay, TenMinutesFromAFreshFolderRaiseThePartLevelWithoutLosingAndReplayExactly) {
  std::string summaries[2];
  for (std::string& summary : summaries) {
    engine::ScratchFolder data;
    auto r = PlayHeadless("600", "5", data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    summary = SummaryOf(r.output);
    ASSERT_FALSE(summary.empty()) << r.output;
    // A fresh folder starts with the tutorial; the bot follows the hand to its end, which is stored.
    engine::SetPersistentDataPath(data.Path().string());
    Orvik::Cref::CrefBOOL tutorial("tutorial", true);
    tutorial.LoadValue();
    EXPECT_FALSE(tutorial.Value()) << "the tutorial's end is stored";
  }
  EXPECT_EQ(summaries[0], summaries[1]) << "a fixed seed replays the same game";
  std::smatch m;
  ASSERT_TRUE(std::regex_search(summaries[0], m, std::regex("part level (\\d+), gears joined (\\d+)"))) << summaries[0];
  EXPECT_GT(std::stoi(m[1]), 1) << summaries[0];
  EXPECT_GT(std::stoi(m[2]), 0) << summaries[0];
  ASSERT_TRUE(std::regex_search(summaries[0], m, std::regex("tutorial done at ([0-9.]+) s"))) << summaries[0];
  EXPECT_LT(std::stod(m[1]), 90) << "game seconds the bot needs for the tutorial";
  EXPECT_NE(summaries[0].find("lost no"), std::string::npos) << summaries[0];
}

// The bot presses where the camera shows a gear; the interface must be laid out for the same
// screen, or a button covers board points and the bot's presses there never lift their gears.
// Within the ten minutes it earns and buys at least the first locked area.
TEST(Autoplay, TenMinutesFromAFreshFolderSellAndJoinWithEverySeed) {
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    engine::ScratchFolder data;
    auto r = PlayHeadless("600", seed, data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string summary = SummaryOf(r.output);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(summary, m, std::regex("part level (\\d+), gears joined (\\d+), gears sold (\\d+)")))
        << r.output;
    EXPECT_GE(std::stoi(m[1]), 5) << summary;
    EXPECT_GT(std::stoi(m[3]), 0) << summary;
    // A join that cannot happen is planned again and again.
    EXPECT_LT(std::stoi(m[2]), 100) << summary;
    ASSERT_TRUE(std::regex_search(summary, m, std::regex("areas opened (\\d+)"))) << summary;
    EXPECT_GE(std::stoi(m[1]), 1) << "the bot opened an area: " << summary;
  }
}

// The bot counts the main gear's teeth, each pointing its own way, on every frame and reports the
// fewest it saw; in half an hour it also leaves the game and comes back, as players do.
TEST(Autoplay, HalfAnHourShowsTheMainGearsSixPartsOnEveryFrameAndLeavesTheGameNowAndThen) {
  engine::ScratchFolder data;
  auto r = PlayHeadless("1800", "1", data);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string summary = SummaryOf(r.output);
  EXPECT_NE(summary.find("main gear parts 6"), std::string::npos) << r.output;
  EXPECT_NE(summary.find("left the game"), std::string::npos) << summary;
}

// A gear with a gap in its teeth stops beside the main gear once the gap comes round; a player
// puts a complete gear there instead. These seeds used to leave the board standing still at a few
// money a second, with areas out of reach for an hour.
TEST(Autoplay, TenMinutesOpenEveryPaidAreaBecauseACompleteGearTurnsBesideTheMainGear) {
  std::ifstream in(std::string(RAVELOCK_CONTENT_DIR) + "/board.json");
  const nlohmann::json board = nlohmann::json::parse(in);
  int paid = 0;
  for (const auto& area : board["areas"]) paid += area.value("advertised", false) ? 0 : 1;
  for (const char* seed : {"10", "19"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    engine::ScratchFolder data;
    auto r = PlayHeadless("600", seed, data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string summary = SummaryOf(r.output);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(summary, m, std::regex("areas opened (\\d+)"))) << summary;
    EXPECT_EQ(std::stoi(m[1]), paid) << summary;
  }
}

}  // namespace

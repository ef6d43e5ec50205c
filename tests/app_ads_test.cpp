// The simulated ad SDKs in the ravelock program: their settings file, their line files, and a
// rewarded test ad watched and closed in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramPath;
using test_support::RunProgram;

using test_support::CountOf;
using test_support::ReadText;

TEST(AppAds, ABadSdkSimFileStopsTheStartWithTheFileFieldAndReason) {
  engine::ScratchFolder folder;
  const fs::path sim = folder / "sim.json";
  // The JSON is well formed and only the value is out of range, so the refusal must come from the
  // range check. The temporary stream closes at the end of the statement, so the file is complete
  // before the program reads it.
  std::ofstream(sim) << R"({"mediation": {"formats": {"REWARDED": {"closeEarlyRate": -1}}}})";
  auto r = RunProgram(ProgramPath("app/ravelock/ravelock"), {"--headless", "--frames", "5", "--data-dir",
                                                             (folder / "data").string(), "--sdk-sim", sim.string()});
  EXPECT_EQ(r.exitCode, 2);
  // The message joins the file's path, the dotted path to the field and the reason.
  EXPECT_NE(r.output.find(sim.string() + ": mediation.formats.REWARDED.closeEarlyRate: must be from 0 to 1"),
            std::string::npos)
      << r.output;
  // The refusal has to come before the SDKs write any line file.
  EXPECT_FALSE(fs::exists(folder / "data/sdk"));
  // A settings file named on the command line must exist: its absence stops the start and does not
  // fall back to defaults.
  auto missing = RunProgram(ProgramPath("app/ravelock/ravelock"),
                            {"--headless", "--frames", "5", "--data-dir", (folder / "data").string(), "--sdk-sim",
                             (folder / "none.json").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("none.json"), std::string::npos) << missing.output;
}

TEST(AppAds, BothFullScreenUnitsLoadAndOfflineTheyFailWithTheNetworkError) {
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline);
    engine::ScratchFolder folder;
    std::vector<std::string> args = {"--headless", "--seconds", "10", "--data-dir", folder.Path().string()};
    if (offline) args.push_back("--offline");
    auto r = RunProgram(ProgramPath("app/ravelock/ravelock"), args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string lines = ReadText(folder / "sdk/mediation.jsonl");
    // Both formats must appear in both rounds, since a failed load is logged with its format too.
    EXPECT_EQ(CountOf(lines, R"("format":"INTER")") > 0, true) << lines;
    EXPECT_EQ(CountOf(lines, R"("format":"REWARDED")") > 0, true) << lines;
    // Comparing with the flag checks both directions: offline needs at least one network error,
    // online needs none. The fill check below is its mirror image.
    EXPECT_EQ(CountOf(lines, R"("error":"network-error")") > 0, offline) << lines;
    EXPECT_EQ(CountOf(lines, R"("result":"fill")") > 0, !offline) << lines;
    EXPECT_EQ(CountOf(lines, "\"event\":\"show\""), 0);  // nothing in the game asks for an ad yet
  }
}

// Under a private X server: the bot watches a rewarded ad to its end, then presses close.
TEST(AppAds, InAWindowTheBotWatchesARewardedAdAndClosesItWithThePointer) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  engine::ScratchFolder folder;
  const fs::path sim = folder / "sim.json";
  // Rates of 0 or 1, a latency range closed at 0.2 and a single network leave little to chance,
  // which is what lets the checks below ask for a count of exactly 1.
  std::ofstream(sim) << R"({"mediation": {"initLatency": 0.1, "formats": {
      "REWARDED": {"fillRate": 1, "loadLatency": [0.2, 0.2], "adLength": 3, "skipTime": 1, "closeEarlyRate": 0,
                   "displayFailRate": 0, "networks": ["Brightfen"]}}}})";
  // The -a option picks a free display number, so this can run beside another X server. At 60
  // frames a second, 960 frames are 16 s, against an ad of 3 s.
  auto r = RunProgram("/usr/bin/xvfb-run",
                      {"-a", ProgramPath("app/ravelock/ravelock"), "--scene", "game", "--autoplay", "--frames", "960",
                       "--data-dir", (folder / "data").string(), "--sdk-sim", sim.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay bot: watching a rewarded test ad"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay bot: test ad reward granted (1 so far)"), std::string::npos) << r.output;
  const std::string lines = ReadText(folder / "data/sdk/mediation.jsonl");
  // This matches raw text, so the keys must stand next to each other in this order. A new key
  // written between "format" and "rewarded" would bring the count to 0 although the event was
  // logged.
  EXPECT_EQ(CountOf(lines, R"("event":"hidden","format":"REWARDED","rewarded":true)"), 1) << lines;
  EXPECT_EQ(CountOf(lines, R"("currency":"USD","event":"revenue","format":"REWARDED","network":"Brightfen")"), 1)
      << lines;
}

}  // namespace

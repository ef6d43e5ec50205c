// The analytics lines of whole runs of the program: the ad events of an hour of the bot's play,
// no service key anywhere, and a log that stays readable through kills.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/scratch_folder.h"
#include "tests/support/background_program.h"
#include "tests/support/file_events.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::ProgramPath;
using test_support::ReadText;
using test_support::RunProgram;

// The readable lines of a log in file order, beside a count of those that did not parse to a JSON
// object.
struct Log {
  std::vector<json> lines;
  int torn = 0;
};

// A file that cannot be opened gives an empty Log with torn at 0, the same as an empty file, so a
// caller that needs lines has to check for them. A blank line counts as torn.
Log ReadLog(const fs::path& file) {
  Log log;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a half-written line comes back as a discarded value instead of
    // throwing and ending the test.
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      ++log.torn;
    } else {
      log.lines.push_back(std::move(j));
    }
  }
  return log;
}

// Holds only what both tests share; each test appends its own --seconds and --seed.
std::vector<std::string> Common(const fs::path& data) {
  return {"--headless", "--autoplay", "--data-dir", data.string(), "--content-dir", RAVELOCK_CONTENT_DIR};
}

TEST(AnalyticsPlay, AnHourOfPlaySendsTheAdEventsOnceTheSdkIsReadyAndNoServiceKeyShows) {
  engine::ScratchFolder data;
  // Keys of the right forms that the keys file does not hold.
  const std::vector<std::string> keys = {std::string(86, 'Q'), "zyxwvutsr_0a1b2c3d", std::string(32, 'e')};
  std::vector<std::string> args = Common(data.Path());
  args.insert(args.end(), {"--seconds", "3600", "--seed", "1"});
  auto r = RunProgram(ProgramPath("app/ravelock/ravelock"), args,
                      {"PLENARA_MEDIATION_KEY=" + keys[0], "PLENARA_ATTRIBUTION_API_KEY=" + keys[1],
                       "PLENARA_ATTRIBUTION_SECRET_KEY=" + keys[2]});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const Log log = ReadLog(data / "sdk/analytics.jsonl");
  EXPECT_EQ(log.torn, 0);
  ASSERT_FALSE(log.lines.empty());
  std::map<std::string, int> design;
  // Follows the latest init line seen, so an init with a name other than "ok" would turn it back
  // to false.
  bool ready = false;
  for (std::size_t i = 0; i < log.lines.size(); ++i) {
    const json& line = log.lines[i];
    // Numbering starts at 1: the line at index 0 must carry seq 1. One lost line shifts all that
    // follow it.
    EXPECT_EQ(line["seq"], i + 1) << "no line lost";
    EXPECT_EQ(line["run"], log.lines[0]["run"]);
    if (line["type"] == "init") ready = line["name"] == "ok";
    if (line["type"] != "design") continue;
    ++design[line["name"]];
    EXPECT_EQ(line["merge"], false);
    EXPECT_FALSE(line.contains("fields")) << "the ads handler's events carry no fields";
    // The "early" key must be there exactly while no successful init line has come before this
    // one, and be gone afterwards.
    EXPECT_EQ(line.contains("early"), !ready) << line;
  }
  EXPECT_TRUE(ready) << "the SDK came up";
  // Looking up a name that was not sent adds it with a count of 0, so the check fails with a
  // message instead of throwing.
  for (const char* name : {"IS_Called", "IS_Watched", "REWARD_DoubleIncome_Watched"})
    EXPECT_GT(design[name], 0) << name << " was sent";
  for (const auto& [name, count] : design) {
    // The prefix has 7 characters and the suffix 8, so a length over 15 demands something between
    // them: "REWARD__Watched" is refused. The length test also has to come before size() - 8,
    // which would wrap round on a short name.
    const bool known =
        name == "IS_Called" || name == "IS_Watched" ||
        (name.rfind("REWARD_", 0) == 0 && name.size() > 15 && name.compare(name.size() - 8, 8, "_Watched") == 0);
    EXPECT_TRUE(known) << name;
  }
  std::string names;
  for (const auto& [name, count] : design) names += " " + name + " " + std::to_string(count);
  std::printf("design events of an hour:%s\n", names.c_str());

  // The search covers what the run printed and each regular file it left in the data folder, at
  // any depth.
  std::vector<std::pair<std::string, std::string>> outputs = {{"stdout and stderr", r.output}};
  for (const auto& entry : fs::recursive_directory_iterator(data.Path()))
    if (entry.is_regular_file()) outputs.push_back({entry.path().string(), ReadText(entry.path())});
  for (const std::string& key : keys) {
    for (const auto& [where, text] : outputs)
      EXPECT_EQ(text.find(key), std::string::npos) << "a key shows in " << where;
  }
}

// The writes to the analytics log, so a kill can land while lines are being written.
struct LogWrites : test_support::FileEvents {
  explicit LogWrites(const fs::path& folder) : FileEvents(folder, "analytics.jsonl", IN_MODIFY) {}
};

TEST(AnalyticsPlay, AfterTenKillsDuringPlayEveryLineOfTheLogParsesButAtMostOneTorn) {
  engine::ScratchFolder data;
  // A folder must exist before it can be watched, and the watch is set up before the program gets
  // a chance to create it.
  fs::create_directories(data / "sdk");
  std::set<std::string> runs;
  int designLines = 0;
  for (int kill = 0; kill < 10; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    {
      // Watching starts before the program does, so its first writes are counted. The inner block
      // ends both objects before the log is read.
      LogWrites writes(data / "sdk");
      ASSERT_TRUE(writes.Ok());
      std::vector<std::string> args = Common(data.Path());
      // Far more game time than the run is given, so it should end by the kill and not by itself.
      args.insert(args.end(), {"--seconds", "1000000", "--seed", std::to_string(kill + 1)});
      test_support::BackgroundProgram program(ProgramPath("app/ravelock/ravelock"), args);
      ASSERT_TRUE(program.Started());
      // Killed after a few lines of its own: at the start, then further into the bot's ads.
      EXPECT_TRUE(writes.WaitFor(2 + kill * 2)) << "the run kept writing its lines";
      EXPECT_TRUE(program.Kill()) << "the program was still playing when it was killed";
    }
    const Log log = ReadLog(data / "sdk/analytics.jsonl");
    // The data folder is kept between rounds, so this limit is on the whole log: after the tenth
    // kill it is still one torn line, not ten.
    EXPECT_LE(log.torn, 1);
    // Each round reads the whole log again, so the tallies restart; after the loop they describe
    // the log of all ten runs.
    runs.clear();
    designLines = 0;
    for (const json& line : log.lines) {
      runs.insert(line["run"].get<std::string>());
      designLines += line["type"] == "design" ? 1 : 0;
    }
    EXPECT_EQ(runs.size(), static_cast<std::size_t>(kill + 1)) << "every run's lines are there";
  }
  EXPECT_GT(designLines, 0) << "some kills came after the bot's ads";
  std::printf("%d design lines over ten killed runs\n", designLines);
}

}  // namespace

// ravelock-sim as a user runs it: short runs on a few seeds write every file, well-formed; the
// same seed gives the same rows; a seed whose game crashes or hangs is reported while the others
// finish; bad arguments exit 2 with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramPath;
using test_support::ReadText;
using test_support::RunProgram;

const std::string kSim = ProgramPath("app/ravelock-sim/ravelock-sim");

// getline drops the line ends, so a final newline adds no empty entry: "a\nb\n" gives two lines
// and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Counts commas without regard to quotes, so a quoted cell that holds a comma counts as more than
// one. "status,4/4,,,,ok,ok,ok,ok" has eight commas and so nine cells.
std::size_t Cells(const std::string& line) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

bool HaveGnuplot() { return !test_support::FindOnPath("gnuplot").empty(); }

TEST(SimProgram, FourSeedsWriteEveryFileWellFormedAndTheSameSeedGivesTheSameRows) {
  // The skip leaves out the whole test, its CSV checks included, not just the plots.
  if (!HaveGnuplot()) GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox); the plots need it";
  engine::ScratchFolder out;
  // 0.1 hours is 360 seconds of game time, hence six rows a seed; the range 3..6 includes both
  // ends, one job for each of the four seeds.
  const auto r = RunProgram(kSim, {"--hours", "0.1", "--seeds", "3..6", "--jobs", "4", "--out", out.Path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (int seed = 3; seed <= 6; ++seed) {
    const std::vector<std::string> rows = Lines(ReadText(out / (std::to_string(seed) + ".csv")));
    ASSERT_EQ(rows.size(), 7u) << "a header and one row for each of six minutes, seed " << seed;
    // rfind with position 0 can match only at the start, which makes it a prefix test; the upgrade
    // columns after it are left open.
    EXPECT_EQ(rows[0].rfind("time_s,balance,income_per_s,earned_per_s,part_level,areas_open,upgrade_", 0), 0u)
        << rows[0];
    EXPECT_NE(rows[0].find(",ads_watched,gears_on_board,lost"), std::string::npos) << rows[0];
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_EQ(Cells(rows[i]), Cells(rows[0])) << rows[i];
      // Row 1 must start with "60," and row 6 with "360,". The comma belongs to the test: without
      // it "60" would also accept "600".
      EXPECT_EQ(rows[i].rfind(std::to_string(60 * i) + ",", 0), 0u) << "one row per game minute: " << rows[i];
    }
  }
  const std::vector<std::string> summary = Lines(ReadText(out / "summary.csv"));
  ASSERT_GE(summary.size(), 4u);
  EXPECT_EQ(summary[0], "milestone,reached,median_s,lowest_s,highest_s,seed_3,seed_4,seed_5,seed_6");
  // The median, lowest and highest cells are empty in this row, since a status has no times.
  EXPECT_EQ(summary[1], "status,4/4,,,,ok,ok,ok,ok");
  bool firstArea = false, partLevel = false, loss = false;
  for (const std::string& line : summary) {
    // Five fixed columns and one for each of the four seeds make nine.
    EXPECT_EQ(Cells(line), 9u) << line;
    // The comma after the number keeps "area 10" from passing for "area 1". The flags gather over
    // all lines, so the order of the milestones is free.
    firstArea |= line.rfind("area 1,", 0) == 0;
    partLevel |= line.rfind("part level 2,", 0) == 0;
    loss |= line.rfind("loss,", 0) == 0;
  }
  EXPECT_TRUE(firstArea && partLevel && loss) << ReadText(out / "summary.csv");
  for (const char* png : {"balance.png", "income.png", "part_level.png"}) {
    const std::string bytes = ReadText(out / png);
    ASSERT_GT(bytes.size(), 1000u) << png;
    // A PNG file starts with a byte that is not text, followed by the letters PNG, so the
    // comparison skips byte 0.
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << png;
  }

  engine::ScratchFolder again;
  // Seed 5 now runs by itself, where before it ran beside three others; equal files show that its
  // rows depend neither on the other seeds nor on the folder.
  const auto r2 = RunProgram(kSim, {"--hours", "0.1", "--seeds", "5", "--out", again.Path().string()});
  ASSERT_EQ(r2.exitCode, 0) << r2.output;
  EXPECT_EQ(ReadText(again / "5.csv"), ReadText(out / "5.csv"));
}

// A stand-in for the game that crashes on seed 2 and hangs on seed 3, and runs the real game
// for the others.
TEST(SimProgram, ASeedThatCrashesOrHangsIsReportedAndTheOthersFinish) {
  engine::ScratchFolder out;
  const fs::path fake = out / "fake-game.sh";
  // The loop in the script takes the argument that follows --seed. exec keeps the process id, so a
  // signal meant for the game reaches sleep or the real game and not a waiting shell. The stream
  // is a temporary, closed at the end of this statement, so the script is complete on disk before
  // it is run.
  std::ofstream(fake) << "#!/bin/sh\n"
                         "for a; do [ \"$prev\" = --seed ] && seed=$a; prev=$a; done\n"
                         "[ \"$seed\" = 2 ] && kill -SEGV $$\n"
                         "[ \"$seed\" = 3 ] && exec sleep 1000\n"
                         "exec \""
                      << ProgramPath("app/ravelock/ravelock") << "\" \"$@\"\n";
  // A file made by ofstream has no execute permission, and the simulator has to start this one as
  // a program.
  fs::permissions(fake, fs::perms::owner_all);
  const fs::path dir = out / "sim";
  // 0.02 hours is 72 seconds, enough for one row at 60, so seed 4 must leave a header and one row.
  // The ten-second limit ends seed 3 long before its sleep would.
  const auto r = RunProgram(kSim, {"--hours", "0.02", "--seeds", "1..4", "--jobs", "4", "--timeout", "10", "--game",
                                   fake.string(), "--out", dir.string()});
  EXPECT_EQ(r.exitCode, 1) << "a failed seed makes the run fail\n" << r.output;
  const std::vector<std::string> summary = Lines(ReadText(dir / "summary.csv"));
  ASSERT_GE(summary.size(), 2u) << r.output;
  // Signal 11 is SIGSEGV on Linux. The prefix ends inside seed 2's quoted cell, so the rest of
  // that message may change without failing the test.
  EXPECT_EQ(summary[1].rfind("status,2/4,,,,ok,\"crashed (signal 11", 0), 0u) << summary[1];
  EXPECT_NE(summary[1].find(",timed out after 10 s,ok"), std::string::npos) << summary[1];
  EXPECT_NE(r.output.find("seed 2 crashed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("seed 3 timed out"), std::string::npos) << r.output;
  EXPECT_EQ(Lines(ReadText(dir / "4.csv")).size(), 2u) << "seed 4 played its minute";
}

TEST(SimProgram, BadArgumentsExitTwoWithTheReason) {
  // Every row has one thing wrong: an option left out, a range that runs backwards or is no
  // number, a value out of range, or a game that does not exist. The reason is only a piece of the
  // message, so its wording stays free.
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--seeds", "1..2"}, "--hours"},
      {{"--hours", "1"}, "--seeds"},
      {{"--hours", "1", "--seeds", "5..2"}, "A..B"},
      {{"--hours", "1", "--seeds", "x"}, "A..B"},
      {{"--hours", "-1", "--seeds", "1"}, "--hours"},
      {{"--hours", "1", "--seeds", "1", "--jobs", "0"}, "--jobs"},
      {{"--hours", "1", "--seeds", "1", "--game", "/nonexistent/game"}, "cannot be run"},
  };
  for (const auto& c : cases) {
    const auto r = RunProgram(kSim, c.args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // RunProgram joins standard output and standard error, so the reason is found on either.
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
  }
}

}  // namespace

/*
 * Checks a round trip, damaged files and the stop on saving, each on real files in a scratch
 * folder.
 */
#include "stats/statistics_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/save_file.h"
#include "engine/log.h"
#include "engine/platform/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed by the end of the statement; binary
// mode keeps the bytes as given.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(StatisticsFile, SavesAndLoadsAndAMissingFileIsAFirstStart) {
  engine::ScratchFolder folder;
  const fs::path path = folder / std::string(kStatisticsFileName);
  EXPECT_EQ(LoadStatisticsFile(path).stats, Statistics{});
  Statistics s;
  s.gearsSold = 12;
  s.AddSample({60, 2, 3});
  ASSERT_TRUE(SaveStatisticsFile(path, s));
  const LoadedStatistics back = LoadStatisticsFile(path);
  EXPECT_EQ(back.stats, s);
  EXPECT_TRUE(back.mayOverwrite);
}

TEST(StatisticsFile, ADamagedFileIsSetAsideWithOneWarningAndStatisticsStartAnew) {
  // The first two texts fail as JSON; "{\"version\":1}" and "[]" parse and are refused by
  // StatisticsFromJson, so both sources of the problem text are used.
  for (const char* text : {"{\"version\":1,", "\x89PNG garbage", "{\"version\":1}", "[]", ""}) {
    // A new folder for each text keeps the plain ".bad" name free.
    engine::ScratchFolder folder;
    const fs::path path = folder / std::string(kStatisticsFileName);
    Write(path, text);
    engine::LogCapture log;
    const LoadedStatistics loaded = LoadStatisticsFile(path);
    EXPECT_EQ(loaded.stats, Statistics{}) << text;
    EXPECT_TRUE(loaded.mayOverwrite) << text;
    EXPECT_EQ(log.Count("statistics damaged"), 1) << log.Text();
    EXPECT_FALSE(fs::exists(path)) << text;
    std::ifstream aside(path.string() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text) << "the damaged file is kept as it was";
  }
}

TEST(StatisticsFile, NothingIsWrittenWhileSavingIsStoppedForAReset) {
  engine::ScratchFolder folder;
  const fs::path path = folder / std::string(kStatisticsFileName);
  SetSavingStopped(true);
  const auto s = SaveStatisticsFile(path, Statistics{});
  // Lifted before the checks, because the stop would carry over into other tests.
  SetSavingStopped(false);
  // A refused write counts as success, so the missing file below is the real proof.
  EXPECT_TRUE(s);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace

/*
 * Checks the shipped gear table content and the messages of failed loads. Both tests load through
 * a reader that serves the real content folder but can swap or hide single files. The first test
 * loads the content unchanged and checks its design rules, while the second breaks one thing per
 * case and looks for a telling part of the message. A change to the content files can therefore
 * fail these tests without any change to the code.
 */
#include "parts/gear_table_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text rather than an error, so the reader below tests
// for existence before calling this.
std::string ContentText(std::string_view path) {
  std::ifstream in(fs::path(RAVELOCK_CONTENT_DIR) / std::string(path));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's content with some files replaced (or, with nullptr, missing).
GearTableAssets::ReadText Reader(std::map<std::string, const char*> replaced = {}) {
  // The map is captured by value because the returned function outlives the parameter.
  return [replaced](std::string_view path) -> engine::Result<std::string> {
    if (auto it = replaced.find(std::string(path)); it != replaced.end()) {
      if (!it->second) return engine::Fail(std::string(path) + ": not found");
      return std::string(it->second);
    }
    if (!fs::exists(fs::path(RAVELOCK_CONTENT_DIR) / std::string(path)))
      return engine::Fail(std::string(path) + ": not found");
    return ContentText(path);
  };
}

// Part levels 0 to 11, one for each of the 12 table levels the first test expects.
constexpr std::int32_t kPartLevels = 12;

TEST(GearTableContent, EveryTableLevelBringsSortableGearsOfLevelsThatExist) {
  auto loaded = GearTableAssets::Load(Reader(), kPartLevels);
  ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
  const GearTableAssets& assets = **loaded;
  ASSERT_EQ(assets.levels.size(), 12u) << "the tutorial's table and the tables of levels 1 to 11";
  EXPECT_EQ(assets.levels[0][0]->key, "GearTable0tutorial");

  // The tutorial's three gears gather into two complete gears of level 0, which can be joined.
  std::map<int, int> tutorialParts;
  // Adds up the parts of the first three gears by level. A gear holds at most 6 parts, so 12 parts
  // of level 0 make two full gears. Comparing whole maps also rules out parts of any other level.
  for (int n = 0; n < 3; ++n) {
    for (std::int32_t l : assets.levels[0][0]->spawnList[static_cast<std::size_t>(n)].partsToSpawn) ++tutorialParts[l];
  }
  EXPECT_EQ(tutorialParts, (std::map<int, int>{{0, 12}}));

  for (std::size_t level = 1; level < assets.levels.size(); ++level) {
    SCOPED_TRACE("table level " + std::to_string(level));
    for (const GearTableSpawnList* list : assets.levels[level]) {
      const auto& gears = list->spawnList;
      // The search below leaves out the last gear and looks for an equal one before it. With a
      // single gear that range would be empty and the search could not succeed, hence at least
      // two.
      ASSERT_GE(gears.size(), 2u);
      // A fill never draws the last list; authored as a repeat, no designed gear goes unused.
      EXPECT_NE(std::find(gears.begin(), gears.end() - 1, gears.back()), gears.end() - 1);
      // Collects the part levels of the whole list. The set is sorted, so its last element is the
      // highest level and its first the lowest: table level 5 must reach exactly 5 and go no lower
      // than 3. For table level 1 the lower bound is -1, which holds for every parsed list.
      std::set<std::int32_t> levels;
      for (const auto& gear : gears) {
        std::set<std::int32_t> own(gear.partsToSpawn.begin(), gear.partsToSpawn.end());
        EXPECT_LE(own.size(), 2u) << "a new gear holds at most two levels, so it can be sorted";
        levels.insert(own.begin(), own.end());
      }
      EXPECT_EQ(*levels.rbegin(), static_cast<std::int32_t>(level)) << "the table brings the level it is for";
      EXPECT_GE(*levels.begin(), static_cast<std::int32_t>(level) - 2) << "and the two below it, no lower";
    }
  }

  const std::vector<std::int32_t>& counts = assets.unlockProgress->requiredCountForUnlock;
  ASSERT_EQ(counts.size(), static_cast<std::size_t>(kPartLevels));
  EXPECT_LE(counts.front(), 3) << "the first level needs only a few sold gears";
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << "a level never needs fewer than the one before";
}

TEST(GearTableContent, BadTablesStopTheStartWithTheFileAndTheReason) {
  struct Case {
    const char* name;
    std::map<std::string, const char*> files;
    std::int32_t partLevels;
    const char* expected;
  };
  // Each case must pass the checks that run before the one it aims at, so the other files stay the
  // real ones. The part level case replaces nothing: with a count of 5, only levels 0 to 4 exist,
  // and the first list to bring level 5 fails. The zero count case also has too few counts, so its
  // expected text shows that the record's own parser speaks before the count check.
  const Case cases[] = {
      {"no index", {{"gear_table.json", nullptr}}, kPartLevels, "gear_table.json"},
      {"bad index", {{"gear_table.json", "{\"levels\": ["}}, kPartLevels, "gear_table.json"},
      {"no levels", {{"gear_table.json", R"({"levels": []})"}}, kPartLevels, "\"levels\""},
      {"a level without lists",
       {{"gear_table.json", R"({"levels": [["GearTable0tutorial"], []], "unlockProgress": "GearUnlockProgress"})"}},
       kPartLevels,
       "level 1"},
      {"a key leaving the folder",
       {{"gear_table.json", R"({"levels": [["../crefs"]], "unlockProgress": "GearUnlockProgress"})"}},
       kPartLevels,
       "plain file name"},
      {"a missing list",
       {{"gear_table.json",
         R"({"levels": [["GearTable0tutorial"], ["NoSuchList"]], "unlockProgress": "GearUnlockProgress"})"}},
       kPartLevels,
       "remote/NoSuchList.json"},
      {"a part level that does not exist", {}, 5, "remote/GearTable5.json: gear 5: part level 5"},
      {"a tutorial table of two",
       {{"remote/GearTable0tutorial.json", R"({"spawnList": [{"partsToSpawn": [0]}, {"partsToSpawn": [0]}]})"}},
       kPartLevels,
       "must hold 3 gears"},
      {"no unlock counts", {{"remote/GearUnlockProgress.json", nullptr}}, kPartLevels, "GearUnlockProgress.json"},
      {"too few unlock counts",
       {{"remote/GearUnlockProgress.json", R"({"requiredCountForUnlock": [3, 4]})"}},
       kPartLevels,
       "2 unlock counts for 12 part levels"},
      {"a zero count",
       {{"remote/GearUnlockProgress.json", R"({"requiredCountForUnlock": [3, 0]})"}},
       kPartLevels,
       "1 or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = GearTableAssets::Load(Reader(c.files), c.partLevels);
    // Leaves the test if a load succeeds, since there is then no error message to search; the
    // trace above names the case.
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.ErrorMessage().find(c.expected), std::string::npos) << loaded.ErrorMessage();
  }
}

}  // namespace

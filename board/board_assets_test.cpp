/*
 * Checks the content the game is built from and the loader's answers to bad content. The first two
 * tests take the assets as board_test loads them and check rules that span several entries, such
 * as links between points or growth from level to level. The last two go through LoadWith, which
 * serves chosen files from memory and the rest from the content directory, so a case differs from
 * working content only in the files it names.
 */
#include "board/board_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "board/test_board.h"
#include "engine/log.h"

namespace {

TEST(BoardContent, TheGamesBoardIsAConnectedGraphOfAtLeastTwentyPoints) {
  const auto assets = board_test::LoadAssets();
  ASSERT_NE(assets, nullptr);
  const BoardDef& board = assets->board;
  int normal = 0, main = 0, table = 0;
  // The pointers lead into the board's own list, which the assets keep alive and unchanged for the
  // whole test.
  std::map<int, const BoardPointDef*> byId;
  for (const BoardPointDef& p : board.points) {
    byId[p.id] = &p;
    normal += p.type == PlacementPointType::normal;
    main += p.type == PlacementPointType::main;
    table += p.type == PlacementPointType::table;
  }
  EXPECT_GE(normal + main, 20);
  EXPECT_EQ(main, 1);
  EXPECT_GE(table, 1);
  ASSERT_TRUE(board.thrashBin.has_value());
  // A second pass, since a point may name a neighbour that stands later in the list and the map
  // must be complete first.
  for (const BoardPointDef& p : board.points) {
    SCOPED_TRACE("point " + std::to_string(p.id));
    if (p.type == PlacementPointType::table) {
      EXPECT_TRUE(p.neighbours.empty()) << "table gears do not sort";
      continue;
    }
    EXPECT_GE(p.neighbours.size(), 2u);
    for (int n : p.neighbours) {
      // An unknown id makes at() throw, where operator[] would add a null entry that is then
      // dereferenced.
      const BoardPointDef& other = *byId.at(n);
      EXPECT_NE(std::find(other.neighbours.begin(), other.neighbours.end(), p.id), other.neighbours.end())
          << "neighbours go both ways";
      // Neighbours stand where their teeth meet, and turn opposite ways as meshed gears do.
      EXPECT_NEAR(glm::distance(p.at, other.at), 2.0f, 1e-4f);
      // With nonzero values, this also rules out loops of an odd number of neighbours: around
      // three points the sign could not alternate.
      EXPECT_EQ(p.rotateMultiply, -other.rotateMultiply);
    }
  }
  // Every board point can be reached from the main point.
  std::set<int> reached;
  std::vector<int> open;
  for (const BoardPointDef& p : board.points) {
    if (p.type == PlacementPointType::main) open.push_back(p.id);
  }
  // A depth-first walk. A point can be pushed once by each neighbour; the failed insert drops the
  // repeats, which is what ends the walk on a board full of loops.
  while (!open.empty()) {
    const int id = open.back();
    open.pop_back();
    if (!reached.insert(id).second) continue;
    for (int n : byId.at(id)->neighbours) open.push_back(n);
  }
  // Table points are left out of the sum because they have no neighbours and so cannot be reached.
  EXPECT_EQ(static_cast<int>(reached.size()), normal + main);
}

TEST(BoardContent, PartLevelsEarnMoreLevelByLevelAndAreToldApartWithoutColour) {
  const auto assets = board_test::LoadAssets();
  ASSERT_NE(assets, nullptr);
  ASSERT_GE(assets->LevelCount(), 10);
  // A mark is told apart by shape and count together: two dots and two squares may coexist, a
  // second level with two dots may not.
  std::set<std::pair<int, int>> marks;
  for (int level = 0; level < assets->LevelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const GearPartData& data = *assets->partDatas[static_cast<std::size_t>(level)];
    EXPECT_EQ(data.key, "GearPart" + std::to_string(level));
    if (level > 0) {
      // Money must rise strictly with each level, while the income addition may stay equal to the
      // one below.
      const GearPartData& below = *assets->partDatas[static_cast<std::size_t>(level - 1)];
      EXPECT_GT(data.moneyGainAmount, below.moneyGainAmount);
      EXPECT_GE(data.IncomeAdditive, below.IncomeAdditive);
    }
    const GearPartLook& look = assets->looks[static_cast<std::size_t>(level)];
    EXPECT_GE(look.markCount, 1);
    EXPECT_TRUE(marks.insert({static_cast<int>(look.markShape), look.markCount}).second) << "two levels share a mark";
    // The mark stands out from its part: brightness apart by at least a third.
    EXPECT_GT(std::abs(engine::Greyscale(look.color).r - engine::Greyscale(look.markColor).r), 0.33f);
    // Comparing each level with those below it covers every pair once. The conversion to vec3
    // drops alpha, so two colours that differ only in opacity count as the same.
    for (int other = 0; other < level; ++other) {
      const engine::Color c = assets->looks[static_cast<std::size_t>(other)].color;
      EXPECT_GT(glm::distance(glm::vec3(c), glm::vec3(look.color)), 0.25f) << "too like level " << other;
    }
  }
  EXPECT_EQ(assets->mainPartData->key, "GearPartMAIN");
}

// Reads the game's content, with some files replaced.
std::shared_ptr<const BoardAssets> LoadWith(const std::map<std::string, std::string>& files, std::string* error) {
  const std::filesystem::path dir = RAVELOCK_CONTENT_DIR;
  auto loaded = BoardAssets::Load([&](std::string_view path) -> engine::Result<std::string> {
    // Replacements are matched by the exact resource path the loader asks for, so
    // "remote/GearPart0.json" swaps that one part record.
    if (auto it = files.find(std::string(path)); it != files.end()) return it->second;
    std::ifstream in(dir / std::string(path));
    if (!in) return engine::Fail(std::string(path) + ": not found");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  });
  // The error text is written on failure alone; after a successful load the caller's string is as
  // it was.
  if (!loaded) {
    *error = loaded.ErrorMessage();
    return nullptr;
  }
  return *loaded;
}

TEST(BoardContent, MalformedContentFailsNamingTheFileAndTheReason) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // Each text is sound up to the one thing it tests. The "../secret" level has a colour, for
  // instance, because the look is parsed before the key and would fail first without it.
  const Case cases[] = {
      {"board.json", "{\"points\": [", "board.json"},
      {"board.json", R"({"points": []})", "at least one point"},
      {"board.json", R"({"points": [{"id": 1, "at": [0, 0]}, {"id": 1, "at": [2, 0]}]})", "two points have the id 1"},
      {"board.json", R"({"points": [{"id": 1, "at": [0, 0], "neighbours": [7]}]})", "neighbour 7"},
      {"board.json", R"({"points": [{"id": 1, "at": [0, 0], "neighbours": [1]}]})", "itself"},
      {"board.json", R"({"points": [{"id": 1, "at": [0, 0], "type": "side"}]})", "\"type\""},
      {"board.json", R"({"points": [{"id": 1, "at": [0]}]})", "[x, z]"},
      {"board.json", R"({"points": [{"id": 1, "at": [0, 0]}], "thrashBin": {"id": 1, "at": [3, 0]}})", "taken"},
      {"gear.json", R"({"partPointAngles": [0, 90]})", "six angles"},
      {"gear.json", R"({"radius": 0.3, "innerRadius": 0.5})", "innerRadius"},
      {"parts.json", R"({"levels": []})", "parts.json"},
      {"parts.json", R"({"levels": [{"key": "GearPart0"}], "main": {"key": "GearPartMAIN", "color": "#fff"}})",
       "color"},
      {"parts.json",
       R"({"levels": [{"key": "../secret", "color": "#fff"}], "main": {"key": "GearPartMAIN", "color": "#fff"}})",
       "plain file name"},
      {"remote/GearPart0.json", R"({"moneyGainAmount": "free"})", "remote/GearPart0.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    std::string error;
    EXPECT_EQ(LoadWith({{c.file, c.text}}, &error), nullptr);
    // The message must hold both the reason and the file, so a failure from some other file cannot
    // pass for the expected one.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
  }
}

TEST(BoardContent, PartLevelsBeyondTheCountsAreRefusedWithALogLine) {
  std::string levels = "[";
  // All 30 levels reuse one key, which the loader accepts, so no extra part files are needed. The
  // comma goes before each entry but the first.
  for (int i = 0; i < 30; ++i) levels += std::string(i ? "," : "") + R"({"key": "GearPart0", "color": "#123456"})";
  levels += "]";
  // The capture has to exist before the load, whose log lines are checked below.
  engine::LogCapture log;
  std::string error;
  const auto many =
      LoadWith({{"parts.json", R"({"levels": )" + levels + R"(, "main": {"key": "GearPartMAIN", "color": "#fff"}})"},
                {"board.json", R"({"points": [{"id": 1, "at": [0, 0], "gear": [0, 24, 25, -1]}]})"}},
               &error);
  ASSERT_NE(many, nullptr) << error;
  EXPECT_EQ(many->LevelCount(), 25);
  EXPECT_TRUE(log.Contains("30 part levels authored")) << log.Text();
  // 0 and 24 are the two ends of the valid range; 25 and -1 lie just outside it and account for
  // the two log lines counted next.
  EXPECT_EQ(many->board.points[0].gear, (std::vector<std::int32_t>{0, 24}));
  EXPECT_EQ(log.Count("left out (levels are 0 to 24)"), 2) << log.Text();
}

}  // namespace

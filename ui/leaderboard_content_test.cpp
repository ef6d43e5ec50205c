/*
 * Checks the leaderboard's loader against the real content folder and against small damaged files,
 * and the curve's evaluation on its own. The loader fills the process-wide Data::allNicks only
 * when it is empty, so the tests share that state. The damaged cases all fail before the lists are
 * stored and therefore leave nothing behind for the content test.
 */
#include "ui/leaderboard_content.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/scratch_folder.h"
#include "ui/leaderboard_data.h"

namespace {

using namespace Orvik::UI::Leaderboard;

TEST(LeaderboardContent, TheNameListsHoldTheirKeysAndCountsInOrder) {
  auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
  ASSERT_TRUE(resources.Ok());
  auto content = LoadLeaderboardContent(*resources);
  ASSERT_TRUE(content.Ok()) << content.ErrorMessage();
  // Keys with their name counts, compared by index, so reordering the lists in the content fails
  // the test as well as adding or removing a name.
  const std::pair<const char*, std::size_t> want[] = {
      {"FrCA", 29},   {"FilPH", 29},  {"FiFI", 29},   {"EsES", 29},   {"EnUS", 29},   {"EnGB", 29},   {"DkDK", 29},
      {"DeDE", 29},   {"DeCH", 29},   {"daDK", 29},   {"csCZ", 29},   {"asAZ", 29},   {"trTR", 43},   {"svSE", 29},
      {"noRO", 29},   {"ptPT", 29},   {"ptBR", 29},   {"plPL", 29},   {"noNO", 29},   {"nlNL", 29},   {"ltLT", 29},
      {"ltIT", 29},   {"huHU", 29},   {"hrHR", 29},   {"frFR", 29},   {"de_DE", 101}, {"en_AU", 101}, {"en_CA", 101},
      {"en_GB", 101}, {"en_US", 101}, {"es_CO", 101}, {"ja_JP", 101}, {"pt_BR", 101}, {"ru_RU", 101}, {"sv_SE", 101}};
  // An ASSERT, because the loop below indexes allNicks by the size of this table.
  ASSERT_EQ(Data::allNicks.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const NickList& list = Data::allNicks[i];
    SCOPED_TRACE(list.key);
    EXPECT_EQ(list.key, want[i].first);
    EXPECT_EQ(list.names.size(), want[i].second);
    // The names in these three lists all start with a space and those in the other lists must not;
    // the comparison below checks both directions.
    const bool spaced = list.key == "FrCA" || list.key == "FilPH" || list.key == "EnUS";
    for (const std::string& name : list.names) {
      EXPECT_EQ(name[0] == ' ', spaced) << "'" << name << "'";
      for (char c : name.substr(spaced ? 1 : 0)) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII, hence the cast.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-') << name;
      }
    }
  }
  EXPECT_EQ(Data::animals.size(), 29u);
  // The score curve falls from the top entry to the last; the slide runs from 0 to 1.
  EXPECT_FLOAT_EQ(content->ScoreCurve.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(content->ScoreCurve.Evaluate(1), 0);
  EXPECT_FLOAT_EQ(content->slideAnim.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(content->slideAnim.Evaluate(1), 1);
}

TEST(LeaderboardContent, DamagedContentIsRefusedWithTheFileAndTheReason) {
  struct Case {
    const char* board;
    const char* nicks;
    const char* error;
  };
  const Case cases[] = {
      {R"({"slideAnim": [[0,0],[1,1]], "nicks": "n.json"})", R"({"allNicks": [{"key": "a", "names": ["x"]}]})",
       "\"ScoreCurve\" is missing"},
      {R"({"ScoreCurve": [[0,1],[0,0]], "slideAnim": [[0,0],[1,1]], "nicks": "n.json"})",
       R"({"allNicks": [{"key": "a", "names": ["x"]}]})", "times must rise"},
      {R"({"ScoreCurve": [[0,1],[1,0]], "slideAnim": [[0,0],[1,1]], "nicks": "n.json"})",
       R"({"allNicks": [{"key": "a", "names": []}]})", "key \"a\" has no names"},
      {R"({"ScoreCurve": [[0,1],[1,0]], "slideAnim": [[0,0],[1,1]], "nicks": "missing.json"})", "{}", "missing.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    engine::ScratchFolder dir;
    std::ofstream(dir / kLeaderboardContent) << c.board;
    // Written for every case, including the last, whose board names missing.json instead and so
    // fails on the absent file.
    std::ofstream(dir / "n.json") << c.nicks;
    auto resources = engine::Resources::At(dir.Path());
    ASSERT_TRUE(resources.Ok());
    auto content = LoadLeaderboardContent(*resources);
    ASSERT_FALSE(content.Ok());
    EXPECT_NE(content.ErrorMessage().find(c.error), std::string::npos) << content.ErrorMessage();
    EXPECT_NE(content.ErrorMessage().find(".json"), std::string::npos) << content.ErrorMessage();
  }
}

// Times before the first key or after the last take that key's value: -1 gives 0 and 7 gives 1. A
// curve without keys gives 0.
TEST(LeaderboardCurve, KeysAreMetAndTheEndsHold) {
  Curve curve{{{0, 0, 1, 1}, {0.5f, 2, 0, 0}, {1, 1, -2, -2}}};
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.5f, 2}, {1, 1}, {7, 1}};
  for (auto [t, v] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(t), v) << t;
  // A straight key pair with matching slopes is the straight line.
  Curve line{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
  for (float t : {0.1f, 0.37f, 0.9f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f);
  EXPECT_EQ(Curve{}.Evaluate(0.5f), 0);
}

}  // namespace

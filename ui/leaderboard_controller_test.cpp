/*
 * Reveals the board for chosen totals and checks the rows, the stored values and the slide. A test
 * makes a Rig, whose constructor already generates the scores, and takes its totals from those
 * scores by rank. The placement tests look at the board straight after a reveal, before time
 * passes; the slide tests step the scene's clock and look in between. Expected rows are written as
 * a short layout, which Expect turns into RowViews and ExpectRows compares with what the panel
 * shows.
 */
#include "ui/leaderboard_controller.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "engine/log.h"
#include "engine/ui/node.h"
#include "ui/leaderboard_test_rig.h"

namespace {

using namespace leaderboard_test;

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A stored total given as the score at a rank plus an amount, or as a plain amount (rank -1).
struct Total {
  std::int32_t rank = -1;
  std::int64_t plus = 0;
  // With rank 500 and plus 0 this is scores[500]; with rank -1 it is plus alone, so {-1, -5} gives
  // -5. The sum is 64-bit, so an amount near the 32-bit maximum cannot overflow it.
  std::int64_t Of(const std::vector<std::int32_t>& scores) const { return (rank < 0 ? 0 : scores[rank]) + plus; }
};

// "a-b" is the other entries from rank a to b, "Yr" the player's row at rank r.
std::vector<RowView> Expect(const std::string& layout, const std::vector<std::string>& youScores,
                            const std::vector<std::int32_t>& scores) {
  std::vector<RowView> out;
  std::stringstream words(layout);
  std::size_t you = 0;
  for (std::string w; words >> w;) {
    if (w[0] == 'Y') {
      // The player's rows take their texts from youScores in layout order, top row first; at()
      // throws if the layout has more of them than texts.
      out.push_back({"#" + w.substr(1), youScores.at(you++), "YOU", true});
      continue;
    }
    const auto dash = w.find('-');
    const int first = std::stoi(w.substr(0, dash)), last = std::stoi(w.substr(dash + 1));
    // The name stays blank because the expected nickname is unknown; ExpectRows then accepts any
    // name from the lists.
    for (int r = first; r <= last; ++r) out.push_back({"#" + std::to_string(r), std::to_string(scores[r]), "", false});
  }
  return out;
}

// A size mismatch leaves this function before anything is indexed, but the calling test carries
// on, since ASSERT returns only from the function it stands in.
void ExpectRows(const Rig& rig, const std::vector<RowView>& want) {
  const std::vector<RowView> got = rig.Rows();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(got[i].rank, want[i].rank);
    EXPECT_EQ(got[i].score, want[i].score);
    EXPECT_EQ(got[i].white, want[i].white);
    if (want[i].name == "YOU") {
      EXPECT_EQ(got[i].name, "YOU");
    } else {
      EXPECT_TRUE(IsNick(got[i].name)) << "'" << got[i].name << "' is no name of the lists";
    }
  }
}

// The player's rank is that of the first entry whose score is not above the total, so a total
// equal to scores[500] ranks 500. With 1000 entries the last 24 are zero, which puts a total of 0
// at 1000 - 24 = 976.
TEST(LeaderboardController, RevealPlacesThePlayerAmongTheGeneratedEntries) {
  struct Case {
    const char* what;
    std::int32_t size;
    Total total;
    Total level;  // a level score given like a total
    std::int32_t oldRank, newRank;
    const char* layout;
    std::vector<std::string> youScores;  // "T": the stored total before, "N": after
  };
  // A player who keeps the rank replaces the entry there, with up to four rows above and ten
  // below. A rise shows both the new and the old place, up to four rows above the new one and five
  // entries from the old rank on. Between them stand at most 48 entries: for 900 to 100 these are
  // the 24 after the new rank (101-124) and the 24 before the old one (876-899).
  const Case cases[] = {
      {"nothing scored yet", 1000, {}, {}, 976, 976, "972-975 Y976 977-986", {"0"}},
      {"a negative stored total counts as 0", 1000, {-1, -5}, {}, 976, 976, "972-975 Y976 977-986", {"0"}},
      {"an unchanged rank shows the new total", 1000, {500}, {-1, 1}, 500, 500, "496-499 Y500 501-510", {"N"}},
      {"near the top the rows above still show", 1000, {2}, {}, 2, 2, "0-1 Y2 3-12", {"N"}},
      {"the top has none above", 1000, {0}, {}, 0, 0, "Y0 1-10", {"N"}},
      {"totals saturate at the 32-bit maximum", 1000, {-1, kIntMax}, {-1, kIntMax}, 0, 0, "Y0 1-10", {"2147483647"}},
      {"a saved size of 10 is taken as 24", 10, {}, {}, 0, 0, "Y0 1-10", {"0"}},
      {"a saved size of 10^9 is taken as 100,000",
       1'000'000'000,
       {},
       {},
       99976,
       99976,
       "99972-99975 Y99976 99977-99986",
       {"0"}},
      {"a rise of one place shows nothing between",
       1000,
       {501},
       {500},
       501,
       500,
       "496-499 Y500 Y501 501-505",
       {"T", "T"}},
      {"a rise to rank 3 shows all three above", 1000, {40}, {3}, 40, 3, "0-2 Y3 4-39 Y40 40-44", {"T", "T"}},
      {"a rise of more than 50 shows 48 between",
       1000,
       {900},
       {100},
       900,
       100,
       "96-99 Y100 101-124 876-899 Y900 900-904",
       {"T", "T"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Capturing starts before the rig exists, because the entry count is clamped and logged while
    // the rig's constructor builds the panel.
    engine::LogCapture log;
    Rig rig(c.size);
    const auto& scores = rig.Scores();
    const std::int64_t total = c.total.Of(scores);
    // A level score given by rank is what it takes to reach that rank's score.
    const std::int64_t level = c.level.rank < 0 ? c.level.plus : scores[c.level.rank] - total;
    rig.Reveal(total, static_cast<std::int32_t>(level));
    // The old total is raised to 0 before the level score is added, and the 64-bit sum is clamped
    // afterwards: two totals of 2147483647 add up to 4294967294 and are stored as 2147483647.
    const std::int64_t stored = std::clamp<std::int64_t>(std::max<std::int64_t>(total, 0) + level, 0, kIntMax);
    EXPECT_EQ(rig.board->OldUserRank, c.oldRank);
    EXPECT_EQ(rig.board->NewUserRank, c.newRank);
    std::vector<std::string> you;
    for (const std::string& s : c.youScores) {
      // On a rise both player rows still read "T", because the count towards the new total belongs
      // to the slide and no time has passed yet.
      you.push_back(s == "T"   ? std::to_string(std::max<std::int64_t>(total, 0))
                    : s == "N" ? std::to_string(stored)
                               : s);
    }
    ExpectRows(rig, Expect(c.layout, you, scores));
    EXPECT_EQ(rig.total.Value(), stored);
    // Reveal uses up the level score, so a second reveal cannot add it again.
    EXPECT_EQ(rig.level.Value(), 0);
    EXPECT_EQ(rig.board->IsSliding(), c.oldRank != c.newRank);
    const bool clamped = c.size < 24 || c.size > 100'000;
    EXPECT_EQ(log.Contains("nuberOfUser"), clamped) << log.Text();
    EXPECT_EQ(scores.size(), static_cast<std::size_t>(std::clamp(c.size, 24, 100'000)));
  }
}

TEST(LeaderboardController, BuildSaturatesTheCurveAndZeroesTheLast24) {
  Rig rig(1000, kIntMax);
  // The first key's value of 3 times the largest 32-bit number is far out of range, so the top
  // score must saturate instead of wrapping to a negative one.
  rig.board->ScoreCurve.keys = {{0, 3, 0, 0}, {0.5f, 1, -2, -2}, {1, 0, 0, 0}};  // above 1 at the top
  rig.board->Build();
  const auto& scores = rig.Scores();
  ASSERT_EQ(scores.size(), 1000u);
  EXPECT_EQ(scores[0], kIntMax);
  // Ranks are only meaningful while the scores never rise from one entry to the next; equal
  // neighbours are allowed.
  for (std::size_t j = 1; j < scores.size(); ++j) ASSERT_LE(scores[j], scores[j - 1]) << "at " << j;
  for (std::size_t j = 976; j < 1000; ++j) EXPECT_EQ(scores[j], 0);
  // Entry 975 is the last one before the zeroed tail, so a tail of 25 would fail here.
  EXPECT_GT(scores[975], 0);
}

TEST(LeaderboardController, RevealingAgainWithoutANewScoreStaysStill) {
  Rig rig(1000);
  // Five points above scores[300] still fall short of scores[299], so the rank is 300 and nothing
  // has to slide.
  rig.Reveal(rig.Scores()[300] + 5, 0);
  const std::vector<RowView> first = rig.Rows();
  rig.level.SetValue(0);
  rig.board->Reveal();
  EXPECT_FALSE(rig.board->IsSliding());
  EXPECT_EQ(rig.board->NewUserRank, 300);
  EXPECT_EQ(rig.total.Value(), rig.Scores()[300] + 5);
  const std::vector<RowView> again = rig.Rows();
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].rank, first[i].rank);
    EXPECT_EQ(again[i].score, first[i].score);
  }
}

// Where the list stands and what the lifted row shows at each stage of the slide.
TEST(LeaderboardController, TheSlideLiftsThePlayersRowCountsAndCarriesItToTheNewRank) {
  Rig rig(1000);
  rig.ui.scene.Step(1);
  const std::int32_t oldTotal = rig.Scores()[40];
  // The 7 extra points do not reach the next entry, so the new rank is 10, yet they make the final
  // total differ from the generated score there.
  const std::int32_t newTotal = rig.Scores()[10] + 7;
  rig.Reveal(oldTotal, newTotal - oldTotal);
  engine::SceneObject* scroll = rig.board->ScrollPanel.Get();
  LeaderBoardUser* old = rig.board->oldUser.Get();
  ASSERT_TRUE(scroll && old);
  EXPECT_TRUE(rig.board->UpdatingPanel->ActiveSelf());

  rig.ui.scene.StepSeconds(0.3f);  // the list shows the old row
  // The list's offset cancels the row's own offset inside it, which brings that row to the list's
  // origin.
  EXPECT_FLOAT_EQ(scroll->LocalPosition().y, -old->Object().LocalPosition().y);
  rig.ui.scene.StepSeconds(0.75f);  // lifted and grown, counting
  EXPECT_FALSE(rig.board->UpdatingPanel->ActiveSelf());
  engine::SceneObject* lifted = old->Placer.Get();
  ASSERT_TRUE(lifted);
  // While lifted, the row's visible part hangs from the panel and no longer from the scrolling
  // list, so the list can move without carrying it along.
  EXPECT_EQ(lifted->Parent(), &rig.board->Object());
  EXPECT_NEAR(lifted->LocalScale().x, 1.25f, 0.02f);
  // Both rows refer to the one lifted object during the slide; there is no second copy to keep in
  // step.
  EXPECT_EQ(rig.board->newUser->Placer.Get(), lifted);
  const std::int64_t counting = std::stoll(old->Score->GetText());
  EXPECT_GT(counting, oldTotal);
  EXPECT_LT(counting, newTotal);

  rig.ui.scene.StepSeconds(1.0f);  // counted
  EXPECT_EQ(old->Score->GetText(), std::to_string(newTotal));
  rig.ui.scene.StepSeconds(2.0f);  // half way through the slide
  // The rank text changes on the way: substr(1) drops the "#", and the number must lie strictly
  // between the two ranks.
  const int shownRank = std::stoi(old->ID->GetText().substr(1));
  EXPECT_GT(shownRank, 10);
  EXPECT_LT(shownRank, 40);

  rig.ui.scene.StepSeconds(3.0f);
  EXPECT_FALSE(rig.board->IsSliding());
  LeaderBoardUser* home = rig.board->newUser.Get();
  ASSERT_TRUE(home);
  EXPECT_FLOAT_EQ(scroll->LocalPosition().y, -home->Object().LocalPosition().y);
  EXPECT_EQ(lifted->Parent(), &home->Object());
  EXPECT_FLOAT_EQ(lifted->LocalScale().x, 1.0f);
  EXPECT_FALSE(rig.board->oldUser) << "the row at the old rank goes";
  // Every row of the pool is alive: the one left at the old rank went from it too.
  const std::vector<RowView> rows = rig.Rows();
  // The player now has a single row. The generated entry 40 already stood below the old player
  // row, so it follows 39 directly once that row is gone.
  ExpectRows(rig, Expect("6-9 Y10 11-39 40-44", {std::to_string(newTotal)}, rig.Scores()));
  EXPECT_EQ(rows[4].rank, "#10");
  // One Placer for each row shows that the new row's own Placer did not survive beside the lifted
  // one that moved in.
  EXPECT_EQ(rig.Live("Placer"), static_cast<int>(rows.size()));
}

TEST(LeaderboardController, ARevealDuringTheSlideLeavesOneLiveSetOfRows) {
  Rig rig(1000);
  rig.ui.scene.Step(1);
  rig.Reveal(rig.Scores()[60], rig.Scores()[30] - rig.Scores()[60]);
  rig.ui.scene.StepSeconds(3.5f);  // lifted, mid-slide
  ASSERT_TRUE(rig.board->IsSliding());
  // The first reveal stored its new total at once, without waiting for the slide, so this is
  // already scores[30] and the second reveal starts from rank 30.
  const std::int32_t total = rig.total.Value();
  rig.level.SetValue(rig.Scores()[12] - total);
  rig.board->Reveal();
  // Through the new lead-in nothing moves the list or writes the new rows.
  const float standing = rig.board->ScrollPanel->LocalPosition().y;
  rig.ui.scene.StepSeconds(0.2f);
  EXPECT_EQ(rig.board->ScrollPanel->LocalPosition().y, standing);
  ASSERT_TRUE(rig.board->oldUser);
  EXPECT_EQ(rig.board->oldUser->ID->GetText(), "#30");
  EXPECT_EQ(rig.board->oldUser->Score->GetText(), std::to_string(rig.Scores()[30]));
  rig.ui.scene.StepSeconds(10);
  EXPECT_FALSE(rig.board->IsSliding());
  // A rise from 30 to 12 has 17 entries between, fewer than 48, so none is left out.
  ExpectRows(rig, Expect("8-11 Y12 13-29 30-34", {std::to_string(rig.Scores()[12])}, rig.Scores()));
  const int rows = static_cast<int>(rig.Rows().size());
  // Counting objects in the whole scene finds rows that left the pool but were never destroyed,
  // which Rows() alone cannot see.
  EXPECT_EQ(rig.Live("LeaderBoardUser"), rows);
  EXPECT_EQ(rig.Live("Placer"), rows) << "a lifted row of the first reveal stayed";
  LeaderBoardUser* home = rig.board->newUser.Get();
  ASSERT_TRUE(home);
  EXPECT_FLOAT_EQ(rig.board->ScrollPanel->LocalPosition().y, -home->Object().LocalPosition().y);
  EXPECT_EQ(home->Placer->Parent(), &home->Object());
}

}  // namespace

/*
 * Plays sorting passes on small boards and checks where each part ends up. Most tests put up
 * neighbours with Stand, start a pass with Place on point 0, and either let it settle or step to
 * the moment between two gives to lift, move or destroy a gear. ExpectConsistent then compares
 * gears, parts, part points and placement points with one another. The last test does this with
 * random boards and overlapping passes, and compares the parts of each level with what was put in,
 * so that lost or doubled parts show.
 */
#include "parts/merge_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point.h"
#include "board/test_board.h"
#include "engine/log.h"
#include "parts/gear_merge_handler.h"
#include "parts/gear_part.h"
#include "parts/gear_part_point.h"

namespace {

using board_test::TestBoard;
using Levels = std::vector<int>;

// Every live gear, part and point agrees with every other: the board's bookkeeping invariants.
void ExpectConsistent(const TestBoard& t, const char* when) {
  SCOPED_TRACE(when);
  std::set<const GearPart*> seen;
  for (Gear* gear : t.LiveGears()) {
    EXPECT_LE(gear->PartCount(), 6);
    for (const auto& h : gear->ownedGearParts) {
      const GearPart* part = h.Get();
      // A failed ASSERT leaves only this helper and not the test that called it; it stops here
      // because the lines below dereference the part.
      ASSERT_NE(part, nullptr) << "a gear lists a part that is gone";
      // The set spans all gears of the board, so a second insert of the same part fails even when
      // the two gears are far apart.
      EXPECT_TRUE(seen.insert(part).second) << "a part is in two gears";
      EXPECT_EQ(part->ParentGear(), gear);
      const GearPartPoint* slot = part->PartPoint.Get();
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->ParentGear(), gear);
      EXPECT_EQ(slot->GetCurrentPart(), part) << "a part's point holds another part";
    }
    int occupied = 0;
    // Counts the flags on the part points by themselves, so a point left marked as occupied after
    // its part went away shows up as a difference.
    for (const auto& s : gear->partPoints) occupied += s->isOccupied ? 1 : 0;
    EXPECT_EQ(occupied, gear->PartCount()) << "occupied part points and parts differ";
  }
  for (const auto& h : t.board.points) {
    const PlacementPoint* p = h.Get();
    const Gear* gear = p->GetCurrentGear();
    // Both directions are checked: the point's full flag against its gear, and below that the
    // gear's own idea of where it stands.
    EXPECT_EQ(p->IsFull(), gear != nullptr) << "point " << p->id;
    if (gear) {
      EXPECT_FALSE(gear->IsDestroyed()) << "point " << p->id << " holds a dead gear";
      EXPECT_EQ(gear->GetCurrentPlacementPoint(), p);
    }
  }
}

// One board before and after a pass. The test reads before at point 0 and after at each
// neighbour's id with at(), which throws on a missing key, so a new case has to name those points
// even when they end up free.
struct SortCase {
  const char* name;
  int neighbours;
  bool mainNeighbour;
  std::map<int, Levels> before;  // point id -> levels; point 0 gets the placed gear
  std::map<int, Levels> after;   // point id -> levels; empty: the point is free
};

TEST(SortingPass, TableOfBoards) {
  // In the case with levels 1 and 3, the placed gear takes one 1 and is full, so the second is
  // refused. It then gives both 3s away, and the last round brings the refused 1 over, which
  // leaves five 1s against three 3s.
  const SortCase cases[] = {
      {"4 + 2, one neighbour: the placed gear gives all",
       1,
       false,
       {{0, {2, 2, 2, 2}}, {1, {2, 2}}},
       {{0, {}}, {1, {2, 2, 2, 2, 2, 2}}}},
      {"4 + 1 + 1: both neighbours give",
       2,
       false,
       {{0, {2, 2, 2, 2}}, {1, {2}}, {2, {2}}},
       {{0, {2, 2, 2, 2, 2, 2}}, {1, {}}, {2, {}}}},
      {"3 + 2 + 2: the last give to a full gear is refused",
       2,
       false,
       {{0, {2, 2, 2}}, {1, {2, 2}}, {2, {2, 2}}},
       {{0, {2, 2, 2, 2, 2, 2}}, {1, {}}, {2, {2}}}},
      {"levels 1 and 3 on both sides",
       1,
       false,
       {{0, {1, 1, 1, 3, 3}}, {1, {1, 1, 3}}},
       {{0, {1, 1, 1, 1, 1}}, {1, {3, 3, 3}}}},
      {"several levels, the placed gear full for a while",
       1,
       false,
       {{0, {1, 2}}, {1, {1, 1, 1, 1, 1, 2}}},
       {{0, {1, 1, 1, 1, 1, 1}}, {1, {2, 2}}}},
      {"a complete placed gear moves nothing",
       1,
       false,
       {{0, {2, 2, 2, 2, 2, 2}}, {1, {2}}},
       {{0, {2, 2, 2, 2, 2, 2}}, {1, {2}}}},
      {"the main neighbour is skipped", 1, true, {{0, {0, 0, 0, 0}}, {1, {0}}}, {{0, {}}, {1, {0, 0, 0, 0, 0}}}},
      {"a neighbour without the level is not served", 1, false, {{0, {4, 4}}, {1, {5, 5}}}, {{0, {4, 4}}, {1, {5, 5}}}},
      {"two levels against a single-level neighbour",
       2,
       false,
       {{0, {0, 1}}, {1, {1, 1}}, {2, {0}}},
       {{0, {}}, {1, {1, 1, 1}}, {2, {0, 0}}}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard t(board_test::StarJson(c.neighbours, c.mainNeighbour));
    ASSERT_TRUE(t.Ok());
    // The neighbours are put up first and point 0 is left out, so that the pass started by Place
    // below finds them all standing.
    for (const auto& [id, levels] : c.before) {
      if (id != 0) t.Stand(id, levels);
    }
    std::vector<Gear*> before;
    for (int id = 1; id <= c.neighbours; ++id) before.push_back(t.P(id).GetCurrentGear());
    // Taken before the placed gear exists. A pass may only move parts, so the final census must be
    // this one plus the levels of the placed gear.
    const auto census = t.PartCensus();
    t.Place(0, c.before.at(0));
    t.Settle();
    for (const auto& [id, levels] : c.after) EXPECT_EQ(t.Levels(id), levels) << "point " << id;
    EXPECT_EQ(t.PartCensus(), [&] {
      auto all = census;
      for (int level : c.before.at(0)) ++all[level];
      return all;
    }());
    // Emptied gears are gone and out of the manager's list.
    for (int id = 1; id <= c.neighbours; ++id) {
      if (!c.after.at(id).empty()) continue;
      EXPECT_EQ(engine::Handle<Gear>(nullptr), engine::Handle<Gear>(t.P(id).GetCurrentGear()));
    }
    for (const auto& g : t.Gears().GetAllGears()) EXPECT_TRUE(LiveGear(g)) << "a dead gear stays listed";
    if (c.mainNeighbour) {
      // The round brackets build six entries of -1; curly ones would build the two entries 6 and
      // -1. A main gear that had traded any part would no longer read like this.
      EXPECT_EQ(t.Levels(50), Levels(6, -1));
    }
    ExpectConsistent(t, "after the pass");
  }
}

// The receiver holds six parts of two levels, so it has no room for a 3, and the giver has no 5 at
// all. The first give must hold its place in time although nothing moves, while the second must
// not cost the pass any time.
TEST(SortingPass, AGiveWaitsFiftyMillisecondsEvenWhenRefusedAndEndsAtOnceWithoutThePart) {
  TestBoard t(board_test::StarJson(1));
  ASSERT_TRUE(t.Ok());
  Gear* giver = t.Stand(0, {3, 3});
  Gear* full = t.Stand(1, {3, 3, 3, 3, 3, 1});
  GearMergeHandler& from = *giver->GetGearMergeHandler();
  GearMergeHandler& to = *full->GetGearMergeHandler();
  to.UpdateWantAndHave();
  struct Row {
    const char* name;
    int level;
    bool waits;
  };
  for (const Row& row : {Row{"refused by a full gear", 3, true}, Row{"no part of the level", 5, false}}) {
    SCOPED_TRACE(row.name);
    engine::RoutineHandle give = t.scene.StartAsync(from.GivePart(to, row.level));
    // Read before any frame is stepped: a give without a part is over by the time StartAsync
    // returns.
    EXPECT_EQ(static_cast<bool>(give) && t.scene.Routines().IsRunning(give), row.waits);
    // Two frames are still short of the 50 ms and four are past it, so the pair of checks holds
    // the wait between 33 and 67 ms.
    t.scene.Step(2);  // 33 ms
    EXPECT_EQ(t.scene.Routines().IsRunning(give), row.waits);
    t.scene.Step(2);  // 67 ms
    EXPECT_FALSE(t.scene.Routines().IsRunning(give));
    // A refused part must stay with its giver, not vanish between the two gears.
    EXPECT_EQ(t.Levels(0), (Levels{3, 3}));
  }
}

TEST(SortingPass, ANeighbourLiftedOrTrashedMidPassNeitherGivesNorIsEmptied) {
  for (const bool trash : {false, true}) {
    SCOPED_TRACE(trash ? "trashed" : "lifted");
    TestBoard t(board_test::StarJson(2));
    ASSERT_TRUE(t.Ok());
    t.Stand(1, {2});
    Gear* second = t.Stand(2, {2});
    t.Place(0, {2, 2, 2, 2});
    // The pass starts at 200 ms: the first neighbour gives then; the second's turn comes 50 ms later.
    t.scene.StepSeconds(0.22f);
    // Four parts of its own and one from the first neighbour; the second neighbour's part has not
    // left yet.
    EXPECT_EQ(t.Levels(0).size(), 5u);
    if (trash) {
      t.P(2).TrashCanDestroyer();
    } else {
      t.P(2).SetEmpty();  // what lifting does
    }
    t.Settle();
    // Five parts of level 2: the pass had the second neighbour on its list, but its give must not
    // go through any more.
    EXPECT_EQ(t.Levels(0), Levels(5, 2));
    if (trash) {
      // The trashed gear took its one part with it, so five of the original six remain.
      EXPECT_EQ(t.PartCensus(), (std::map<int, int>{{2, 5}}));
    } else {
      ASSERT_TRUE(LiveGear(engine::Handle<Gear>(second))) << "the lifted gear was emptied in the player's hand";
      EXPECT_EQ(second->PartLevels(), (Levels{2}));
      EXPECT_FALSE(t.P(2).IsFull());
    }
    ExpectConsistent(t, "after the pass");
  }
}

// A gear moved to a far point mid-pass trades no more parts with its old neighbours: a give goes
// ahead only while both gears stand on the points the pass read.
TEST(SortingPass, AGearMovedFarMidPassTradesNoMorePartsThere) {
  struct Case {
    const char* name;
    int moved;  // the point whose gear goes to the far point 3 after the first give
    std::map<int, Levels> before, after;
  };
  // In the giver case, 4 beside 2 means the placed gear gives. One part has gone over when it
  // leaves, so both gears end with three. In the receiver case it has taken one part and leaves
  // with five, and the neighbour on point 2 keeps its own.
  const Case cases[] = {
      {"the placed gear, a receiver",
       0,
       {{0, {2, 2, 2, 2}}, {1, {2}}, {2, {2}}},
       {{0, {}}, {1, {}}, {2, {2}}, {3, {2, 2, 2, 2, 2}}}},
      {"the placed gear, a giver", 0, {{0, {2, 2, 2, 2}}, {1, {2, 2}}}, {{0, {}}, {1, {2, 2, 2}}, {3, {2, 2, 2}}}},
      {"a neighbour that has not given yet",
       2,
       {{0, {2, 2, 2, 2}}, {1, {2}}, {2, {2}}},
       {{0, {2, 2, 2, 2, 2}}, {1, {}}, {2, {}}, {3, {2}}}},
      {"a receiving neighbour", 1, {{0, {2, 2, 2, 2}}, {1, {2, 2}}}, {{0, {2, 2, 2}}, {1, {}}, {3, {2, 2, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Points 1 and 2 lie on either side of point 0, and point 3 stands far off without neighbours.
    // A pass for a gear dropped there ends without trading, so only the old pass could still move
    // its parts.
    TestBoard t(board_test::BoardJson(
        {{0, {1, 2}}, {1, {0}, "normal", 10, 0}, {2, {0}, "normal", -10, 0}, {3, {}, "normal", 0, 100}}));
    ASSERT_TRUE(t.Ok());
    for (const auto& [id, levels] : c.before) {
      if (id != 0) t.Stand(id, levels);
    }
    t.Place(0, c.before.at(0));
    t.scene.StepSeconds(0.22f);  // the first give is done, the second waits its 50 ms
    Gear* moved = t.P(c.moved).GetCurrentGear();
    // Stops the test here, since the lines below dereference the gear.
    ASSERT_NE(moved, nullptr);
    t.P(c.moved).SetEmpty();
    t.P(3).Occupy(*moved, true);
    moved->MoveToPlacementPoint();
    t.Settle();
    for (const auto& [id, levels] : c.after) EXPECT_EQ(t.Levels(id), levels) << "point " << id;
    ExpectConsistent(t, "after the pass");
  }
}

// The receiver owns a part from the moment it is given, while the part is still in flight.
// Destroying the gear must therefore take the flying parts along, and the gives still due must end
// without a receiver.
TEST(SortingPass, APartFlyingToAGearDestroyedMeanwhileEndsWithIt) {
  TestBoard t(board_test::StarJson(1));
  ASSERT_TRUE(t.Ok());
  Gear* receiver = t.Stand(1, {2, 2});
  t.Place(0, {2, 2, 2, 2});
  // The gives fall at about 200 and 250 ms, and the third is not due before 300 ms.
  t.scene.StepSeconds(0.27f);  // two parts given, both still flying
  std::vector<GearPart*> flying;
  for (const auto& h : receiver->ownedGearParts) {
    if (h->IsFlying()) flying.push_back(h.Get());
  }
  ASSERT_EQ(flying.size(), 2u);
  t.Gears().DestroyGear(receiver);
  t.Settle();
  // Four parts were placed and two had left, so two remain; the receiver's own two and the two in
  // flight are gone.
  EXPECT_EQ(t.PartCensus(), (std::map<int, int>{{2, 2}})) << "the placed gear keeps what it could not give";
  EXPECT_EQ(t.Levels(0), (Levels{2, 2}));
  EXPECT_FALSE(t.P(1).IsFull());
  std::vector<GearPart*> parts;
  // Looks through the scene for part components, so a part that no gear lists any more would be
  // found as well.
  t.scene.FindComponents(parts);
  EXPECT_EQ(parts.size(), 2u) << "flown parts outlived their gear";
  ExpectConsistent(t, "after the pass");
}

// Covers two ways a gear can end without a call to DestroyGear here: a pass takes its last part,
// or it lands in the bin. In both cases the manager's list must not keep it.
TEST(SortingPass, GearsDestroyedOutsideTheManagerLeaveItsList) {
  TestBoard t(board_test::BoardJson({{0, {1}}, {1, {0}, "normal", 10, 0}}, true));
  ASSERT_TRUE(t.Ok());
  t.Stand(1, {0});
  Gear* emptied = t.Place(0, {0, 0});  // 2 + 1 with one neighbour: the placed gear gives both
  t.Settle();
  ASSERT_EQ(t.Levels(1), (Levels{0, 0, 0}));
  // Compares addresses only. The gear asked about may already be destroyed, so the pointer must
  // not be dereferenced.
  const auto listed = [&](const Gear* g) {
    const auto& all = t.Gears().GetAllGears();
    return std::any_of(all.begin(), all.end(), [g](const auto& h) { return h.Get() == g; });
  };
  EXPECT_FALSE(listed(emptied));
  PlacementPoint& bin = *t.board.thrashBin->point.Get();
  Gear* trashed = t.Make({4}, &bin.Object());
  bin.Occupy(*trashed, true);
  t.Settle(1);
  EXPECT_FALSE(bin.IsFull());
  EXPECT_FALSE(listed(trashed));
  // Only the gear on point 1, which received everything, is left.
  EXPECT_EQ(t.Gears().GetAllGears().size(), 1u);
}

// Random boards, random drops and moves at random moments, passes overlapping, gears moved between
// far points in the middle of passes; the invariants hold at every frame, every part that changes
// gears goes between gears standing on neighbouring points, and once everything has settled the
// parts of every level are all there.
TEST(SortingPass, RandomBoardsAndInterleavedPassesKeepEveryPart) {
  constexpr int kSide = 4;
  std::vector<board_test::PointSpec> points;
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      board_test::PointSpec p{r * kSide + c, {}, "normal", 10.0f * c, 10.0f * r};
      // Four sides and one diagonal, which only the upper-left point of a pair lists: point 5
      // names 1, 4, 6, 9 and 10, but 10 does not name 5. This makes neighbour lists that do not
      // mirror each other.
      for (auto [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        if (c + dc >= 0 && c + dc < kSide && r + dr >= 0 && r + dr < kSide)
          p.neighbours.push_back((r + dr) * kSide + c + dc);
      }
      points.push_back(p);
    }
  }
  // Passes skip the main point, and the loops that fill or choose points below start at id 1 to
  // leave it alone.
  points[0].type = "main";
  std::set<std::pair<int, int>> adjacent;
  for (const auto& p : points) {
    for (int n : p.neighbours) {
      // Stored in both orders, because a part may go either way between two gears even when only
      // one point names the other.
      adjacent.insert({p.id, n});
      adjacent.insert({n, p.id});
    }
  }
  // Loaded once and shared by all 40 boards; only the seed differs between them.
  const auto assets = board_test::LoadAssets(board_test::BoardJson(points));
  ASSERT_NE(assets, nullptr);
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestBoard t(assets, seed);
    // The test draws from the scene's own generator, which was seeded above, so a failing seed can
    // be played again with the same moves.
    engine::Random& rng = t.scene.Rng();
    const auto randomGear = [&] {
      // The upper bound of Range is left out, as pick relies on for its index. A new gear thus has
      // 1 to 5 parts of levels 0 to 3 and never starts out full.
      Levels levels(static_cast<std::size_t>(rng.Range(1, 6)));
      for (int& l : levels) l = rng.Range(0, 4);
      return levels;
    };
    std::map<int, int> expected;
    for (int id = 1; id < kSide * kSide; ++id) {
      if (rng.Value() < 0.6f) {
        const Levels levels = randomGear();
        // Counted as the gear is made, here and at the drops below, because passes change where
        // the parts are and not how many there are.
        for (int l : levels) ++expected[l];
        t.Stand(id, levels);
      }
    }
    const auto pick = [&](const auto& from) {
      return from[static_cast<std::size_t>(rng.Range(0, static_cast<int>(from.size())))];
    };
    // A free point, or -1; with `awayFrom`, one that is not next to it.
    const auto freePoint = [&](int awayFrom = -1) -> int {
      std::vector<int> free;
      for (int id = 1; id < kSide * kSide; ++id) {
        // With the default of -1 no pair matches and each free point qualifies. A gear's own point
        // is ruled out by being full.
        if (!t.P(id).IsFull() && !adjacent.count({awayFrom, id})) free.push_back(id);
      }
      return free.empty() ? -1 : pick(free);
    };
    const auto standing = [&] {
      std::vector<Gear*> gears;
      // Gears without a point are left out, since moveGear dereferences the current point.
      for (Gear* g : t.LiveGears()) {
        if (g->StandsOnPoint()) gears.push_back(g);
      }
      return gears;
    };
    // Lifts the gear and drops it on the point.
    const auto moveGear = [&](Gear* g, int to) {
      g->GetCurrentPlacementPoint()->SetEmpty();
      // A complete gear is put down with false, so the flag follows the state it has at the moment
      // of the drop.
      t.P(to).Occupy(*g, !g->IsComplete());
      g->MoveToPlacementPoint();
    };
    // Every give logs the points its gears stand on as the part leaves: they must be neighbours.
    engine::LogCapture log;
    for (int move = 0; move < 30; ++move) {
      // Is -1 when the board is full; the move then drops nothing and only lets frames pass.
      const int to = freePoint();
      // Takes the values 0, 1 and 2: a new gear through Drop, a new gear through Place, or a move
      // of a standing one.
      const int kind = rng.Range(0, 3);
      if (to >= 0 && kind == 0) {
        const Levels levels = randomGear();
        for (int l : levels) ++expected[l];
        t.Drop(to, levels);
      } else if (to >= 0 && kind == 1) {
        const Levels levels = randomGear();
        for (int l : levels) ++expected[l];
        t.Place(to, levels);
      } else if (to >= 0) {
        // Lift a standing gear and drop it elsewhere.
        if (const auto gears = standing(); !gears.empty()) moveGear(pick(gears), to);
      }
      // From 0 to 11 frames. With none, the next move comes in the same frame, so that passes
      // overlap closely.
      const int frames = rng.Range(0, 12);
      for (int f = 0; f < frames; ++f) {
        if (rng.Value() < 0.15f) {
          // Mid-pass, a gear goes to a point that is not next to its own.
          if (const auto gears = standing(); !gears.empty()) {
            Gear* g = pick(gears);
            // The gear still stands on its point while the target is chosen, so the choice is made
            // against its present neighbours.
            if (const int far = freePoint(g->GetCurrentPlacementPoint()->id); far >= 0) moveGear(g, far);
          }
        }
        t.scene.Step(1);
        // Checked after each frame and not just at the end, because a gear that was over six for a
        // moment could be back in range later.
        for (Gear* g : t.LiveGears()) ASSERT_LE(g->PartCount(), 6);
      }
    }
    // Gives the passes and flights time to end, so the checks below may ask for no flying part and
    // a point under each gear.
    t.Settle(8);
    EXPECT_EQ(t.PartCensus(), expected);
    ExpectConsistent(t, "after every pass");
    for (Gear* g : t.LiveGears()) {
      EXPECT_GE(g->PartCount(), 1) << "an emptied gear lives on";
      EXPECT_TRUE(g->StandsOnPoint());
      for (const auto& h : g->ownedGearParts) EXPECT_FALSE(h->IsFlying());
    }
    std::set<const Gear*> listed;
    for (const auto& h : t.Gears().GetAllGears()) {
      ASSERT_TRUE(LiveGear(h));
      listed.insert(h.Get());
    }
    // Each listed gear is live, as checked above, so equal sizes mean that no live gear is missing
    // from the list.
    EXPECT_EQ(listed.size(), t.LiveGears().size());
    std::istringstream lines(log.Text());
    int gives = 0;
    for (std::string line; std::getline(lines, line);) {
      int level = 0, from = 0, to = 0;
      const auto at = line.find("merge: a part of level ");
      if (at == std::string::npos) continue;
      // The scan must fill all three numbers, so a change to the tail of the log text fails here.
      // A change to its beginning finds no line at all and fails at the count of gives below.
      ASSERT_EQ(std::sscanf(line.c_str() + at, "merge: a part of level %d goes from point %d to point %d", &level,
                            &from, &to),
                3)
          << line;
      ++gives;
      EXPECT_TRUE(adjacent.count({from, to})) << "a part went from point " << from << " to point " << to;
    }
    // Without a single give, the neighbour check above would pass without having looked at
    // anything.
    EXPECT_GT(gives, 0);
    // Ends at the first bad seed, whose number is in the trace, instead of repeating the failure
    // for the seeds after it.
    if (HasFailure()) break;
  }
}

}  // namespace

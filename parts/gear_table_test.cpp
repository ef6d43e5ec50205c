/*
 * Builds a small board with three table points, drives the gear table on it through fills,
 * refills, removal and saving, and checks what stands on each point. TableRig holds the shared
 * values and signals, the scene and the built table; a test picks the spawn lists and the table
 * level, usually calls Init, moves gears by hand with SetEmpty and Occupy, and lets scene time run
 * before it looks again. The last test covers the remote text: the parsing of spawn lists, and a
 * fetch that replaces the lists or leaves them as they were.
 */
#include "parts/gear_table.h"

#include <gtest/gtest.h>

#include <set>

#include "board/draggable.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/main_save_load.h"
#include "board/placement_point.h"
#include "board/test_board.h"
#include "core/save_file.h"
#include "parts/gear_table_assets.h"
#include "parts/gear_table_builder.h"
#include "parts/gear_table_spawn_list.h"

namespace {

using board_test::BoardJson;
using board_test::TestBoard;
using Levels = std::vector<int>;
using Lists = std::vector<Levels>;       // one asset: a list per gear
using Level = std::vector<Lists>;        // one table level: its assets
using Progression = std::vector<Level>;  // index = table level

// The table points in fill order. OnTable() reads them in this order too, so its first entry is
// point 100.
const std::vector<int> kTable{100, 101, 102};

// Three board points in a row and the three table points.
std::string TableBoard() {
  // The table points name no neighbours, so a sorting pass finds nobody to trade with there and
  // the gears stay as spawned. Points 0, 1 and 2 form a chain in which 1 touches both others.
  return BoardJson({{0, {1}},
                    {1, {0, 2}, "normal", 4},
                    {2, {1}, "normal", 8},
                    {100, {}, "table", 0, -6},
                    {101, {}, "table", 4, -6},
                    {102, {}, "table", 8, -6}});
}

Pellion::RemoteConfigObject Remote(const char* key, const char* data) {
  Pellion::RemoteConfigObject r;
  r._key = key;
  r._data = data;
  return r;
}

// Turns nested lists into assets: progression[1][0] becomes the spawn list with key L1A0 and the
// first entry of levels[1]. An empty table level still gets its entry, so the index stays equal to
// the level.
std::shared_ptr<GearTableAssets> MakeAssets(const Progression& progression) {
  auto assets = std::make_shared<GearTableAssets>();
  for (std::size_t level = 0; level < progression.size(); ++level) {
    std::vector<GearTableSpawnList*> named;
    for (std::size_t a = 0; a < progression[level].size(); ++a) {
      std::vector<GearTableSpawnList::IntList> lists;
      for (const Levels& l : progression[level][a]) lists.push_back({std::vector<std::int32_t>(l.begin(), l.end())});
      const std::string key = "L" + std::to_string(level) + "A" + std::to_string(a);
      assets->spawnLists.push_back(std::make_unique<GearTableSpawnList>(key, std::move(lists)));
      // The levels hold plain pointers, while spawnLists owns the objects. The pointers stay valid
      // as spawnLists grows, since growth moves the unique_ptrs and not the lists behind them.
      named.push_back(assets->spawnLists.back().get());
    }
    assets->levels.push_back(std::move(named));
  }
  assets->unlockProgress = std::make_unique<GearUnlockProgress>("U", std::vector<std::int32_t>{3});
  return assets;
}

// A board with its table, at a table level of the test's choice.
struct TableRig {
  // The default start level is 1, so a progression written for it begins with an empty entry for
  // level 0, as in {{}, {{{1, 1}}}}.
  explicit TableRig(const Progression& progression, std::int32_t startLevel = 1, bool tutorialRuns = false)
      : level("level", startLevel), tutorial("tutorial", tutorialRuns), t(TableBoard()) {
    GearTableValues values;
    values.gearPartLevel = &level;
    values.tutorial = &tutorial;
    values.canAdd = &canAdd;
    values.spawnGearsOnTable = &refill;
    values.gearPartProgress = &progress;
    values.onGearProgressChange = &change;
    // The table is given the addresses of this rig's members, so a rig must stay where it was
    // built.
    built = BuildGearTable(t.scene, nullptr, t.board, MakeAssets(progression), values);
  }
  // Dereferences the handle, so it must not be called once the table's object is gone.
  GearTable& Table() const { return *built.gearTable.Get(); }
  std::vector<Levels> OnTable() const {
    std::vector<Levels> out;
    for (int id : kTable) out.push_back(t.Levels(id));
    return out;
  }
  /// A gear of the player's (not the table's) put on a point.
  Gear* PlayerGear(int id, const Levels& levels) { return t.Stand(id, levels); }

  // The values outlive the scene: the table lets go of the refill signal when it goes.
  Orvik::Cref::CrefINT level;
  Orvik::Cref::CrefBOOL tutorial;
  Orvik::Cref::CrefBOOL canAdd{"canAdd", true};
  Orvik::Cref::CrefEvent refill{"spawnGearsOnTable"};
  Orvik::Cref::CrefINT progress{"gearPartProgress", 0};
  Orvik::Cref::CrefEvent change{"onGearProgressChange"};
  TestBoard t;
  GearTableLevel built;
};

TEST(GearTable, TheTutorialsTableBringsItsFirstThreeListsInOrder) {
  // Four lists for three points: the last one, {2}, must not show up, and the other three come in
  // their written order instead of being drawn.
  TableRig rig({{{{0, 0, 0, 0}, {0, 0}, {1, 1, 1}, {2}}}}, 0);
  ASSERT_TRUE(rig.t.Ok());
  rig.Table().Init();
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{0, 0, 0, 0}, {0, 0}, {1, 1, 1}}));
  EXPECT_EQ(rig.Table().spawnedGears.size(), 3u);
  EXPECT_FALSE(rig.canAdd.Value());
  rig.t.Settle(1);
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{0, 0, 0, 0}, {0, 0}, {1, 1, 1}})) << "table points have no neighbours";
  for (int id : kTable) {
    // The position is relative to the parent, so zero after the settling means that the gear has
    // arrived on its point.
    EXPECT_EQ(rig.t.P(id).GetCurrentGear()->Object().LocalPosition(), glm::vec3(0)) << "slid onto point " << id;
  }
}

// Each case compares the set of lists seen over 20 fills, which is 60 gears. It fails when a list
// turns up that must not, and also when an expected one never comes.
TEST(GearTable, ListsAreDrawnWithTheLastEntryLeftOutAndLevelsAboveTheLastUseIt) {
  struct Case {
    const char* name;
    Progression progression;
    std::int32_t level;
    std::set<Levels> seen;  // every list any gear carried over many fills
  };
  const Lists three{{1}, {2}, {3}};
  // With three tables, level 7 falls back to index 2, and level -3 goes to index 0. A lone list or
  // a lone asset is still used, although the last entry is otherwise left out.
  const Case cases[] = {
      {"one asset, one list", {{}, {{{4, 4}}}}, 1, {{4, 4}}},
      {"two assets: only the first", {{}, {{{1}}, {{2}}}}, 1, {{1}}},
      {"two lists: only the first", {{}, {{{1}, {2}}}}, 1, {{1}}},
      {"three lists: the first two", {{}, {three}}, 1, {{1}, {2}}},
      {"above the last table", {{}, {{{1}}}, {{{5, 5}}}}, 7, {{5, 5}}},
      {"below zero: the tutorial's table", {{{{6}, {7}, {8}}}, {{{1}}}}, -3, {{6}, {7}, {8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableRig rig(c.progression, c.level);
    ASSERT_TRUE(rig.t.Ok());
    std::set<Levels> seen;
    for (int fill = 0; fill < 20; ++fill) {
      rig.Table().SpawnNewGears();
      for (const Levels& l : rig.OnTable()) seen.insert(l);
      // 0.3 s is past the quarter second after which replaced gears go, so they do not pile up
      // from fill to fill.
      rig.t.scene.StepSeconds(0.3f);
    }
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(GearTable, ARefillRemovesTheTablesGearsAfterAQuarterSecondAndPlacesThreeNew) {
  TableRig rig({{}, {{{1, 1}}}});
  ASSERT_TRUE(rig.t.Ok());
  rig.Table().Init();
  rig.t.Settle(1);
  // The player takes two gears to the board.
  for (int i = 0; i < 2; ++i) {
    Gear* g = rig.t.P(kTable[static_cast<std::size_t>(i)]).GetCurrentGear();
    // The table point is emptied before the gear occupies its board point, so two points never
    // hold the same gear.
    rig.t.P(kTable[static_cast<std::size_t>(i)]).SetEmpty();
    rig.t.P(i).Occupy(*g, true);
    g->MoveToPlacementPoint();
  }
  rig.t.Settle(1);
  EXPECT_FALSE(rig.canAdd.Value()) << "one gear is still on the table";
  Gear* left = rig.t.P(102).GetCurrentGear();
  // The plain pointer cannot tell whether the gear has been destroyed; the handle yields null
  // then.
  const engine::Handle<Gear> leftHandle(left);
  rig.refill.InvokeEvent();
  // The new gears stand on their points within the call, with no frame stepped, while the old one
  // lives on for a moment. Because it does, the pointer comparison on point 102 cannot be misled
  // by a reused address.
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{1, 1}, {1, 1}, {1, 1}}));
  EXPECT_NE(rig.t.P(102).GetCurrentGear(), left);
  // Steps of 0.2 s and then 0.1 s put one check on each side of the 0.25 s removal.
  rig.t.scene.StepSeconds(0.2f);
  EXPECT_TRUE(leftHandle.Get()) << "still there before 0.25 s";
  rig.t.scene.StepSeconds(0.1f);
  EXPECT_FALSE(leftHandle.Get());
  // The two gears taken had two parts each and have merged into one gear of four on point 0.
  EXPECT_EQ(rig.t.Levels(0), (Levels{1, 1, 1, 1})) << "the gears taken to the board stay";
  EXPECT_EQ(rig.Table().spawnedGears.size(), 3u) << "the gears that went to the board are the player's now";
}

TEST(GearTable, CanAddFollowsTheTablePoints) {
  TableRig rig({{}, {{{1}}}});
  ASSERT_TRUE(rig.t.Ok());
  rig.Table().Init();
  rig.t.Settle(1);
  std::vector<Gear*> gears;
  for (int i = 0; i < 3; ++i) {
    PlacementPoint& from = rig.t.P(kTable[static_cast<std::size_t>(i)]);
    gears.push_back(from.GetCurrentGear());
    from.SetEmpty();
    // Read while the gear stands nowhere: emptying the third point is what turns the value true,
    // so it must still be false for gears 0 and 1.
    EXPECT_EQ(rig.canAdd.Value(), i == 2) << "after taking gear " << i;
    rig.t.P(i).Occupy(*gears.back(), true);
  }
  rig.t.Settle(1);
  EXPECT_TRUE(rig.canAdd.Value());
  Gear* back = rig.t.P(0).GetCurrentGear();
  rig.t.P(0).SetEmpty();
  // One occupied table point out of three is enough to turn canAdd false again.
  rig.t.P(101).Occupy(*back, false);
  EXPECT_FALSE(rig.canAdd.Value()) << "a gear put back on the table";
}

TEST(GearTable, APlayersGearOnATablePointIsNeverRemoved) {
  TableRig rig({{}, {{{2, 2}}}});
  ASSERT_TRUE(rig.t.Ok());
  // Stands there before Init, so the first fill already finds point 101 taken and brings two gears
  // instead of three.
  Gear* mine = rig.PlayerGear(101, {5, 5, 5});
  rig.Table().Init();
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{2, 2}, {5, 5, 5}, {2, 2}})) << "the fill takes the free points";
  rig.t.Settle(1);

  // A table gear that went to the board and came back is the player's too.
  Gear* visitor = rig.t.P(100).GetCurrentGear();
  rig.t.P(100).SetEmpty();
  rig.t.P(0).Occupy(*visitor, false);
  rig.t.Settle(1);
  rig.t.P(0).SetEmpty();
  rig.t.P(100).Occupy(*visitor, false);

  // Of the three gears on the table, only the one on point 102 still belongs to it at this moment.
  rig.Table().SpawnNewGears();
  rig.t.Settle(1);
  EXPECT_EQ(rig.t.P(101).GetCurrentGear(), mine);
  EXPECT_EQ(rig.t.P(100).GetCurrentGear(), visitor);
  EXPECT_FALSE(mine->IsDestroyed());
  EXPECT_FALSE(visitor->IsDestroyed());
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{2, 2}, {5, 5, 5}, {2, 2}})) << "only the table's own gear was renewed";

  // Removal keeps to the same ownership as a refill: point 102 is emptied, while the gears on 100
  // and 101 stay.
  rig.Table().RemoveAllSpawnedGears();
  rig.t.Settle(1);
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{2, 2}, {5, 5, 5}, {}}));
}

TEST(GearTable, ARefillLeavesThePointOfALiftedTableGearForIt) {
  TableRig rig({{}, {{{2, 2}}}});
  ASSERT_TRUE(rig.t.Ok());
  rig.Table().Init();
  rig.t.Settle(1);
  Gear* lifted = rig.t.P(101).GetCurrentGear();
  Draggable& draggable = *lifted->GetDraggable();
  draggable.Interact();
  // Lifting frees the point, so a refill that looked only for free points would fill 101 and leave
  // the lifted gear no place to return to.
  ASSERT_FALSE(rig.t.P(101).IsFull());
  rig.refill.InvokeEvent();
  rig.t.Settle(1);
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{2, 2}, {}, {2, 2}}));
  draggable.ResetToStartPoint();
  rig.t.Settle(1);
  EXPECT_EQ(rig.t.P(101).GetCurrentGear(), lifted) << "back on its table point";
  for (int id : {0, 1, 2}) EXPECT_FALSE(rig.t.P(id).IsFull()) << "no table gear went to board point " << id;
}

TEST(GearTable, DuringTheTutorialNothingIsBroughtAndTheTableCanBeFilled) {
  TableRig rig({{{{0}, {0}, {0}}}}, 0, true);
  ASSERT_TRUE(rig.t.Ok());
  // Set to false first, so that the true expected below has to come from Init.
  rig.canAdd.SetValue(false);
  rig.Table().Init();
  EXPECT_EQ(rig.OnTable(), (std::vector<Levels>{{}, {}, {}}));
  EXPECT_TRUE(rig.canAdd.Value());
}

TEST(GearTable, TheRefillSignalReachesTheTableOnlyWhileItExists) {
  auto rig = std::make_unique<TableRig>(Progression{{}, {{{3}}}});
  ASSERT_TRUE(rig->t.Ok());
  // There is no Init call here: building the table is enough to subscribe it to the signal.
  rig->refill.InvokeEvent();
  EXPECT_EQ(rig->OnTable(), (std::vector<Levels>{{3}, {3}, {3}}));
  // The count is compared as a difference, so other subscribers to the signal do not matter.
  const std::size_t subscribers = rig->refill.SubscriberCount();
  rig->t.scene.Destroy(rig->Table().Object());
  rig->t.scene.Step(1);
  EXPECT_EQ(rig->refill.SubscriberCount(), subscribers - 1);
  rig->refill.InvokeEvent();  // nothing to call
}

TEST(GearTable, ATableGearIsInTheBoardSaveWithItsPartsAtOnce) {
  TableRig rig({{}, {{{1, 2, 3}}}});
  ASSERT_TRUE(rig.t.Ok());
  rig.tutorial.SetValue(false);
  rig.Table().Init();
  // The file is read with no frame stepped after Init, so the save must be written during the
  // fill, with the parts already on their gears.
  auto saved = LoadRecordFile<MainSaveLoad>(MainSaveLoad::FilePath());
  ASSERT_TRUE(saved && saved->PlacementReferences);
  int tableRecords = 0;
  for (const PlacementReferences& r : *saved->PlacementReferences) {
    // Ids below 100 are the board's own points and are no part of this check.
    if (r.ID < 100) continue;
    ++tableRecords;
    EXPECT_TRUE(r.isFull);
    EXPECT_EQ(r.gearParts.Items(), (std::vector<std::int32_t>{1, 2, 3})) << "point " << r.ID;
  }
  EXPECT_EQ(tableRecords, 3);
}

TEST(GearTableSpawnListSaveData, ParsesTheRemoteFormatAndRefusesWhatCannotBeSpawned) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<Levels> expected;  // empty: refused
    // A piece of text that the message of a refused case must contain; accepted cases leave it
    // out.
    const char* error = "";
  };
  // The limits are tried on both sides: six parts pass and seven are refused. 99999999999 lies
  // beyond the largest 32-bit value, 2147483647, and must be refused instead of being cut down to
  // fit.
  const Case cases[] = {
      {"two gears", R"({"spawnList": [{"partsToSpawn": [0, 1]}, {"partsToSpawn": [2]}], "extra": 1})", {{0, 1}, {2}}},
      {"six parts", R"({"spawnList": [{"partsToSpawn": [1, 1, 1, 1, 1, 1]}]})", {{1, 1, 1, 1, 1, 1}}},
      {"bad json", R"({"spawnList": [)", {}, "src"},
      {"not an object", "[1]", {}, "object"},
      {"no list", R"({"gears": []})", {}, "spawnList"},
      {"empty list", R"({"spawnList": []})", {}, "spawnList"},
      {"gear not an object", R"({"spawnList": [[0]]})", {}, "gear 0"},
      {"no parts", R"({"spawnList": [{"partsToSpawn": []}]})", {}, "1 to 6"},
      {"seven parts", R"({"spawnList": [{"partsToSpawn": [1, 1, 1, 1, 1, 1, 1]}]})", {}, "1 to 6"},
      {"negative level", R"({"spawnList": [{"partsToSpawn": [-1]}]})", {}, "-1"},
      {"fraction", R"({"spawnList": [{"partsToSpawn": [1.5]}]})", {}, "1.5"},
      {"huge", R"({"spawnList": [{"partsToSpawn": [99999999999]}]})", {}, "99999999999"},
      {"text", R"({"spawnList": [{"partsToSpawn": ["1"]}]})", {}, "whole numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = GearTableSpawnListSaveData::Parse(c.text, "src");
    if (c.expected.empty()) {
      ASSERT_FALSE(parsed.Ok());
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the source.
      EXPECT_EQ(parsed.ErrorMessage().rfind("src", 0), 0u) << parsed.ErrorMessage();
      EXPECT_NE(parsed.ErrorMessage().find(c.error), std::string::npos) << parsed.ErrorMessage();
      continue;
    }
    ASSERT_TRUE(parsed.Ok()) << parsed.ErrorMessage();
    std::vector<Levels> got;
    for (const auto& l : parsed->spawnList) got.emplace_back(l.partsToSpawn.begin(), l.partsToSpawn.end());
    EXPECT_EQ(got, c.expected);
  }

  GearTableSpawnList list("GearTable1", {{{1, 1}}});
  list.FetchData(Remote("GearTable1", R"({"spawnList": [{"partsToSpawn": [-4]}]})"));
  EXPECT_EQ(list.spawnList, (std::vector<GearTableSpawnList::IntList>{{{1, 1}}}))
      << "a bad remote text changes nothing";
  // A good text replaces the whole list: {1, 1} is gone, not joined by the two new gears.
  list.FetchData(Remote("GearTable1", R"({"spawnList": [{"partsToSpawn": [2]}, {"partsToSpawn": [3]}]})"));
  EXPECT_EQ(list.spawnList, (std::vector<GearTableSpawnList::IntList>{{{2}}, {{3}}}));
}

}  // namespace

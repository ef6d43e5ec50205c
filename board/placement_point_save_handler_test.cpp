/*
 * Plays whole starts of a board on a scratch data folder and compares the gears on the points, the
 * records in the file and the file's raw bytes. One BoardRun is one start; building another on the
 * same folder is the restart, and only the file is meant to carry the board from one to the other.
 * The data path must therefore be set before a run is built, which the fixture does for each test,
 * while the table-driven tests that need a clean folder per case set their own. Outside a frame a
 * change is written at once, so many checks read the file straight after a call.
 */
#include "board/placement_point_save_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/main_save_load.h"
#include "board/placement_point.h"
#include "board/test_board.h"
#include "core/save_file.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using board_test::BoardJson;
using board_test::LoadAssets;
using board_test::PointSpec;
using Levels = std::vector<int>;
using BoardLevels = std::map<int, Levels>;  // point id -> part levels; missing: empty

// One start of the game on a data folder: the board is built, the board save loaded as the
// level's start-up does, and the board initialised (which replays the save).
class BoardRun {
 public:
  // Load runs before InitBoard because the handler's Init loads only when LoadedHere is false, and
  // a restart has to read the file again. beforeInit gets the built board before its points are
  // collected, the last moment to change what the first save will contain. When the assets do not
  // load, the constructor returns early with no board built, so tests check Ok before touching a
  // point.
  BoardRun(const std::string& boardJson, bool tutorial = false, const std::function<void(Board&)>& beforeInit = {})
      : tutorial_("tutorial", tutorial), assets_(LoadAssets(boardJson)) {
    if (!assets_) return;
    BoardValues values = BoardValues::From(nullptr);
    values.tutorial = &tutorial_;
    board = BuildBoard(scene, nullptr, assets_, values);
    if (beforeInit) beforeInit(board);
    MainSaveLoad::Load();
    InitBoard(board);
    scene.Step(1);
  }
  bool Ok() const { return assets_ != nullptr; }
  PlacementPoint& P(int id) const { return *board.Point(id); }
  PlacementPointSaveHandler& Save() const { return *board.saveHandler.Get(); }

  // The parts go on before Occupy, so the point takes a finished gear and its record gets all the
  // levels. Outside a frame the file already holds the gear when this returns.
  Gear* Stand(int id, const Levels& levels) {
    Gear* gear = board.gearManager->SpawnGear(&P(id).Object(), true);
    for (int level : levels) gear->SpawnGearPartOnThis(level);
    P(id).Occupy(*gear, false);
    gear->canRotate = true;
    return gear;
  }
  void StandAll(const BoardLevels& gears) {
    for (const auto& [id, levels] : gears) Stand(id, levels);
  }
  /// Every point that holds a gear, with its gear's part levels (the main point aside).
  BoardLevels Gears() const {
    // Points without a gear are left out, so an empty board compares equal to an empty map.
    // RecordsOnDisk differs here: it keeps an empty list for each empty record.
    BoardLevels out;
    for (const auto& h : board.points) {
      const PlacementPoint* p = h.Get();
      if (p->GetPointType() == PlacementPointType::main || !p->GetCurrentGear()) continue;
      const std::vector<std::int32_t> levels = p->GetCurrentGear()->PartLevels();
      out[p->ID()] = Levels(levels.begin(), levels.end());
    }
    return out;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& h : board.points) ids.push_back(h->ID());
    return ids;
  }

  // The board values hold a pointer to this flag. It is declared before the scene and the board so
  // that it is destroyed after them.
  Orvik::Cref::CrefBOOL tutorial_;
  engine::Scene scene;
  Board board;

 private:
  std::shared_ptr<const BoardAssets> assets_;
};

// The order of the ids is the order of the points on the board, while the position follows the id:
// id 4 stands at 40 wherever it is in the list.
std::vector<PointSpec> Row(std::vector<int> ids) {
  std::vector<PointSpec> points;
  for (std::size_t i = 0; i < ids.size(); ++i)
    points.push_back({ids[i], {}, "normal", 10.0f * static_cast<float>(ids[i])});
  return points;
}

// Reads the file, not MainSaveLoad::instance, so a change that only reached memory shows up as a
// difference. A failed read marks the test as failed but does not stop it; the caller goes on with
// a default save.
MainSaveLoad OnDisk() {
  auto saved = LoadRecordFile<MainSaveLoad>(MainSaveLoad::FilePath());
  EXPECT_TRUE(saved.has_value()) << "the board save reads back";
  return saved ? *saved : MainSaveLoad{};
}

std::map<int, Levels> RecordsOnDisk() {
  std::map<int, Levels> out;
  const MainSaveLoad saved = OnDisk();
  if (!saved.PlacementReferences) return out;
  for (const PlacementReferences& r : *saved.PlacementReferences) {
    // The first record of an id wins, as in the handler's own search, so a second record with the
    // same id does not hide the one in use.
    if (!out.contains(r.ID)) out[r.ID] = Levels(r.gearParts.begin(), r.gearParts.end());
  }
  return out;
}

engine::Bytes FileBytes() {
  auto bytes = engine::ReadFileBytes(MainSaveLoad::FilePath(), 1 << 20);
  return bytes ? *bytes : engine::Bytes{};
}

class BoardSave : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetPersistentDataPath(data_.Path().string());
    // The instance is static and outlives a test; dropped here, it cannot hand one test's board to
    // the next.
    MainSaveLoad::instance.reset();
  }
  engine::ScratchFolder data_;
};

TEST_F(BoardSave, TheFirstStartWritesOneEmptyRecordPerActivePointInHierarchyOrder) {
  // The point is switched off in beforeInit because Init collects the points and writes their
  // records; done after the constructor, it would come too late and 9 would have a record.
  BoardRun run(BoardJson(Row({4, 2, 9, 7})), false, [](Board& b) { b.Point(9)->Object().SetActive(false); });
  ASSERT_TRUE(run.Ok());
  const MainSaveLoad saved = OnDisk();
  EXPECT_EQ(saved.SAVEVERSION, 1);
  EXPECT_EQ(saved.firstMergeByLevel, 0);
  ASSERT_TRUE(saved.PlacementReferences);
  std::vector<int> ids;
  for (const PlacementReferences& r : *saved.PlacementReferences) {
    ids.push_back(r.ID);
    EXPECT_FALSE(r.isFull);
    EXPECT_TRUE(r.gearParts.empty());
  }
  EXPECT_EQ(ids, (std::vector<int>{4, 2, 7})) << "the inactive point is not collected";
  EXPECT_EQ(run.Save().placementPoints.size(), 3u);
}

TEST_F(BoardSave, BoardsComeBackAsTheyWereSaved) {
  struct Case {
    const char* name;
    std::function<BoardLevels()> gears;
  };
  const Case cases[] = {
      {"empty", [] { return BoardLevels{}; }},
      {"mixed part levels",
       [] {
         return BoardLevels{{0, {2, 2, 3}}, {5, {0, 1, 2, 3, 4, 5}}, {7, {11}}, {100, {1, 1}}};
       }},
      {"complete gears",
       [] {
         return BoardLevels{{1, Levels(6, 3)}, {2, Levels(6, 3)}, {13, Levels(6, 11)}, {24, {4, 4}}};
       }},
      {"every point full",
       [] {
         BoardLevels all;
         for (int id = 0; id < 25; ++id) {
           // Every id from 0 to 24 but 12 gets three parts, and 100 to 102 get one each, 27 gears
           // in all. Point 9 gets levels 9, 2 and 9, since (9 + 5) % 12 is 2; point 100 gets 100 %
           // 7, which is 2.
           if (id != 12) all[id] = {id % 12, (id + 5) % 12, id % 12};
         }
         for (int id : {100, 101, 102}) all[id] = {id % 7};
         return all;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder folder;
    engine::SetPersistentDataPath(folder.Path().string());
    const BoardLevels gears = c.gears();
    engine::Bytes saved;
    {
      BoardRun first({});
      ASSERT_TRUE(first.Ok());
      first.StandAll(gears);
      first.scene.StepSeconds(1);
      EXPECT_EQ(first.Gears(), gears);
      // The bytes are taken after a second of frames and before the block destroys the first run,
      // so the later comparison is with the file as play left it.
      saved = FileBytes();
    }
    BoardRun second({});
    EXPECT_EQ(second.Gears(), gears) << "right after start-up";
    // Each point has a record already, so Init adds none, and a save asked for during the replay
    // finds its record equal and returns before writing.
    EXPECT_EQ(second.Save().FileWrites(), 0) << "replaying the save changes nothing in it";
    second.scene.StepSeconds(1);
    EXPECT_EQ(second.Gears(), gears) << "once the parts have flown in";
    EXPECT_EQ(FileBytes(), saved);
    // Stand sets canRotate by hand in the first run, but nothing in this test sets it in the
    // second, so here it has to come from the replay.
    for (const auto& [id, levels] : gears) EXPECT_TRUE(second.P(id).GetCurrentGear()->canRotate) << id;
  }
}

TEST_F(BoardSave, RecordsFindTheirPointsByIdWhateverTheBoardLooksLikeNow) {
  struct Case {
    const char* name;
    std::vector<int> restartIds;  // the board at the restart, in its order
    BoardLevels restored;
    std::vector<int> recordIds;  // on disk after the restart, in order
  };
  // Saved on points 0, 1, 2 with gears on 0 and 2.
  const Case cases[] = {
      {"unchanged", {0, 1, 2}, {{0, {1}}, {2, {2, 2}}}, {0, 1, 2}},
      {"one more point", {0, 1, 2, 3}, {{0, {1}}, {2, {2, 2}}}, {0, 1, 2, 3}},
      {"a new point first", {5, 0, 1, 2}, {{0, {1}}, {2, {2, 2}}}, {0, 1, 2, 5}},
      {"reordered", {2, 1, 0}, {{0, {1}}, {2, {2, 2}}}, {0, 1, 2}},
      {"a point less", {0, 1}, {{0, {1}}}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder folder;
    engine::SetPersistentDataPath(folder.Path().string());
    {
      BoardRun first(BoardJson(Row({0, 1, 2})));
      ASSERT_TRUE(first.Ok());
      first.StandAll({{0, {1}}, {2, {2, 2}}});
    }
    {
      // Take the board 5, 0, 1, 2: Init finds records for 0, 1 and 2 and replays them, and appends
      // one for 5, so the file reads 0, 1, 2, 5 although 5 comes first on the board. With the
      // board 0, 1 no point asks for record 2, and it stays where it is.
      BoardRun second(BoardJson(Row(c.restartIds)));
      ASSERT_TRUE(second.Ok());
      EXPECT_EQ(second.Gears(), c.restored);
      EXPECT_EQ(second.Ids(), c.restartIds) << "no point takes another's id";
      std::vector<int> recordIds;
      const MainSaveLoad saved = OnDisk();
      for (const PlacementReferences& r : *saved.PlacementReferences) recordIds.push_back(r.ID);
      EXPECT_EQ(recordIds, c.recordIds);
    }
    // For the case with a point less this is the real check: the gear of point 2 had nowhere to
    // stand in the second run and can only come back from the record that run left alone.
    BoardRun third(BoardJson(Row({0, 1, 2})));
    EXPECT_EQ(third.Gears(), (BoardLevels{{0, {1}}, {2, {2, 2}}})) << "the old board again: nothing was lost";
  }
}

TEST_F(BoardSave, ARecordNeverGivesAPointItsIdAndTheFirstOfTwoRecordsWins) {
  MainSaveLoad written;
  written.PlacementReferences.emplace();
  written.PlacementReferences->Add(PlacementReferences(true, nrbf::List<std::int32_t>{3, 3}, 7));
  written.PlacementReferences->Add(PlacementReferences(true, nrbf::List<std::int32_t>{1}, 0));
  written.PlacementReferences->Add(PlacementReferences(true, nrbf::List<std::int32_t>{2}, 0));
  ASSERT_TRUE(SaveRecordFile(MainSaveLoad::FilePath(), written).Ok());

  BoardRun run(BoardJson(Row({0, 1})));
  ASSERT_TRUE(run.Ok());
  EXPECT_EQ(run.Ids(), (std::vector<int>{0, 1}));
  EXPECT_EQ(run.Gears(), (BoardLevels{{0, {1}}}));
  // The save looks for the first record with id 0, which is at index 1, and turns its {1} into {1,
  // 4}. The second record of 0, at index 2, keeps {2}, and the record of 7, which has no point on
  // this board, is not touched.
  run.P(0).GetCurrentGear()->SpawnGearPartOnThis(4);
  const MainSaveLoad saved = OnDisk();
  ASSERT_EQ(saved.PlacementReferences->size(), 4u) << "point 1 got a record; 7 was kept";
  EXPECT_EQ((*saved.PlacementReferences)[0].gearParts.Items(), (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ((*saved.PlacementReferences)[1].gearParts.Items(), (std::vector<std::int32_t>{1, 4}))
      << "the first record of 0";
  EXPECT_EQ((*saved.PlacementReferences)[2].gearParts.Items(), (std::vector<std::int32_t>{2}));
  EXPECT_EQ((*saved.PlacementReferences)[3].ID, 1);
}

TEST_F(BoardSave, WhileTheTutorialRunsEveryStartStoresTheBoardAsAuthored) {
  {
    BoardRun first(BoardJson(Row({0, 1})));
    ASSERT_TRUE(first.Ok());
    first.StandAll({{0, {1, 1}}, {1, {2}}});
  }
  // The tutorial flag makes Init build a fresh list from the points as they stand before it
  // replays anything. No gear is authored on this board, so the records {1, 1} and {2} are
  // overwritten with empty ones and there is nothing left to replay.
  BoardRun tutorial(BoardJson(Row({0, 1})), true);
  EXPECT_TRUE(tutorial.Gears().empty());
  EXPECT_EQ(RecordsOnDisk(), (std::map<int, Levels>{{0, {}}, {1, {}}}));
}

// Point 0 carries an authored gear of levels 1 and 2.
std::string AuthoredBoard() {
  return R"({"points": [{"id": 0, "at": [0, 0], "gear": [1, 2]}, {"id": 1, "at": [10, 0]},)"
         R"( {"id": 2, "at": [20, 0]}]})";
}

TEST_F(BoardSave, AnAuthoredGearStandsOnlyWhereTheSaveHasNoWordOnItsPoint) {
  struct Case {
    const char* name;
    void (*play)(BoardRun&);
    bool tutorial;  // at the restarts
    BoardLevels restarted;
  };
  const Case cases[] = {
      {"left alone", [](BoardRun&) {}, false, {{0, {1, 2}}}},
      {"moved by the player",
       [](BoardRun& r) {
         Gear* g = r.P(0).GetCurrentGear();
         r.P(0).SetEmpty();
         r.P(1).Occupy(*g, false);
       },
       false,
       {{1, {1, 2}}}},
      {"given a part", [](BoardRun& r) { r.P(0).GetCurrentGear()->SpawnGearPartOnThis(4); }, false, {{0, {1, 2, 4}}}},
      {"trashed", [](BoardRun& r) { r.board.gearManager->DestroyGear(r.P(0).GetCurrentGear()); }, false, {}},
      {"moved, with the tutorial still to finish",
       [](BoardRun& r) {
         Gear* g = r.P(0).GetCurrentGear();
         r.P(0).SetEmpty();
         r.P(1).Occupy(*g, false);
       },
       true,
       {{0, {1, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder folder;
    engine::SetPersistentDataPath(folder.Path().string());
    {
      BoardRun first(AuthoredBoard());
      ASSERT_TRUE(first.Ok());
      EXPECT_EQ(first.Gears(), (BoardLevels{{0, {1, 2}}}));
      EXPECT_EQ(RecordsOnDisk()[0], (Levels{1, 2})) << "stored as any placed gear";
      c.play(first);
      first.scene.StepSeconds(1);
    }
    // The second restart reads what the first one left behind, so a restart that brings up the
    // right board but spoils the save is caught as well. A trashed gear stays away because point 0
    // still has a record, an empty one; only a missing record or the running tutorial lets the
    // authored gear in.
    for (int start = 2; start <= 3; ++start) {
      BoardRun next(AuthoredBoard(), c.tutorial);
      next.scene.StepSeconds(1);
      EXPECT_EQ(next.Gears(), c.restarted) << "start " << start;
    }
  }

  // A save from before the point was on the board has no word on it: the authored gear comes.
  engine::ScratchFolder folder;
  engine::SetPersistentDataPath(folder.Path().string());
  { BoardRun older(BoardJson(Row({1, 2}))); }
  // The older board wrote records for 1 and 2 only. TakesAuthoredGear finds none for 0, so the
  // gear is placed before the replay, and Init then appends a record of the point with the gear on
  // it.
  BoardRun grown(AuthoredBoard());
  EXPECT_EQ(grown.Gears(), (BoardLevels{{0, {1, 2}}}));
  EXPECT_EQ(RecordsOnDisk()[0], (Levels{1, 2}));
}

TEST_F(BoardSave, ADamagedSaveIsSetAsideAndTheBoardStartsEmpty) {
  // The length 9 is given because the text starts with a zero byte; without it the string would
  // end there and both passes would test an empty file.
  for (const std::string& bytes : {std::string("\x00\x01garbage", 9), std::string()}) {
    SCOPED_TRACE(bytes.empty() ? "empty file" : "garbage");
    std::ofstream(MainSaveLoad::FilePath(), std::ios::binary) << bytes;
    MainSaveLoad::instance.reset();
    BoardRun run(BoardJson(Row({0, 1})));
    ASSERT_TRUE(run.Ok());
    EXPECT_TRUE(run.Gears().empty());
    EXPECT_TRUE(fs::exists(MainSaveLoad::FilePath() + ".bad"));
    EXPECT_EQ(RecordsOnDisk(), (std::map<int, Levels>{{0, {}}, {1, {}}}));
    run.Stand(1, {3});
    EXPECT_EQ(RecordsOnDisk(), (std::map<int, Levels>{{0, {}}, {1, {3}}}));
  }
}

TEST_F(BoardSave, ARunKilledMidSaveLeavesATemporaryThatTheNextStartRemoves) {
  const fs::path folder = data_.Path();
  std::ofstream(folder / "MainSaveLoad.dat.tmp4242-17") << "half a save";
  std::ofstream(folder / "MainSaveLoad.dat.bad") << "kept for whoever looks";
  std::ofstream(folder / "OrvikCore.dat.tmp1-1") << "not the board's";
  MainSaveLoad::Load();
  // Only a temporary of the board save itself may go. The set-aside copy and another save's
  // temporary lie in the same folder and have to survive the clean-up.
  EXPECT_FALSE(fs::exists(folder / "MainSaveLoad.dat.tmp4242-17"));
  EXPECT_TRUE(fs::exists(folder / "MainSaveLoad.dat.bad"));
  EXPECT_TRUE(fs::exists(folder / "OrvikCore.dat.tmp1-1"));
  // The test put no file of this name in the folder, so loading has created it.
  EXPECT_TRUE(fs::exists(folder / "MainSaveLoad.dat"));
}

TEST_F(BoardSave, EveryChangeIsOnDiskWhenItReturnsAndAFailedWriteIsMadeGoodByTheNext) {
  BoardRun run(BoardJson(Row({0, 1, 2})));
  ASSERT_TRUE(run.Ok());
  Gear* gear = run.Stand(0, {1, 2});
  EXPECT_EQ(RecordsOnDisk()[0], (Levels{1, 2}));
  gear->SpawnGearPartOnThis(5);
  EXPECT_EQ(RecordsOnDisk()[0], (Levels{1, 2, 5}));
  const int writes = run.Save().FileWrites();
  // All three points are asked to save, but each record equals its point, so each call returns
  // before the write.
  run.Save().SaveEverythingInHere();
  EXPECT_EQ(run.Save().FileWrites(), writes) << "nothing changed, nothing written";

  // The folder is gone for a moment: the save fails and says so, the next one catches up.
  const std::string folder = engine::PersistentDataPath();
  engine::SetPersistentDataPath(folder + "/missing");
  // The record of point 2 changes in memory, but its write fails, and the handler notes that it
  // still owes one.
  run.Stand(2, {4});
  engine::SetPersistentDataPath(folder);
  EXPECT_EQ(RecordsOnDisk()[2], Levels{}) << "the failed write left the old file";
  // Point 1 has not changed and would normally write nothing. The owed write makes this save go
  // through, and as the whole list is written, the gear on point 2 reaches the disk with it.
  run.Save().SavePlacementPoint(run.P(1));
  EXPECT_EQ(RecordsOnDisk()[2], (Levels{4}));

  run.P(0).SetEmpty();  // lifted: stored as absent until it is dropped
  EXPECT_EQ(RecordsOnDisk()[0], Levels{});
}

// A sorting pass changes several points in one frame: the file is written once, at the end of
// that frame, with all of them, in the bytes a write outside a frame gives.
TEST_F(BoardSave, AFrameThatChangesSeveralPointsWritesTheFileOnceAtItsEnd) {
  BoardRun run(BoardJson(Row({0, 1, 2, 3})));
  ASSERT_TRUE(run.Ok());
  // Runs a change from inside a frame, where the handler queues its write instead of making it.
  // The change is cleared after one run so that later frames are quiet, and writesSeen is read in
  // the same frame, before the queued write can run; -1 means that no change has run yet.
  struct Changer : engine::Component {
    std::function<void()> change;
    int writesSeen = -1;
    PlacementPointSaveHandler* save = nullptr;
    void OnFrame() override {
      if (!change) return;
      change();
      change = {};
      writesSeen = save->FileWrites();
    }
  };
  auto& changer = run.scene.CreateObject("changer").AddComponent<Changer>();
  changer.save = &run.Save();
  run.scene.Step(1);
  const int before = run.Save().FileWrites();
  changer.change = [&] {
    run.Stand(0, {1, 2});
    run.Stand(1, {3});
    run.Stand(3, {4, 4});
  };
  run.scene.Step(1);
  EXPECT_EQ(changer.writesSeen, before) << "nothing is written while the frame runs";
  // Three gears were placed, but the first change queues the write and the others find it queued,
  // so the count rises by one.
  EXPECT_EQ(run.Save().FileWrites(), before + 1);
  EXPECT_EQ(RecordsOnDisk(), (std::map<int, Levels>{{0, {1, 2}}, {1, {3}}, {2, {}}, {3, {4, 4}}}));
  const engine::Bytes inFrame = FileBytes();
  run.scene.Step(5);
  EXPECT_EQ(run.Save().FileWrites(), before + 1) << "frames without a change write nothing";

  // The same board saved outside a frame writes the same bytes.
  std::filesystem::remove(MainSaveLoad::FilePath());
  // The file was removed first, so the bytes compared next can only come from this call.
  ASSERT_TRUE(MainSaveLoad::Save());
  EXPECT_EQ(FileBytes(), inFrame);
}

TEST_F(BoardSave, TheMainPointIsSavedAsItsFirstSaveWroteItWhateverItsGearHolds) {
  BoardRun run(BoardJson({{12, {0}, "main"}, {0, {12}, "normal", 10.0f}}));
  ASSERT_TRUE(run.Ok());
  run.scene.Step(2);
  ASSERT_NE(run.P(12).GetCurrentGear(), nullptr) << "the main gear stands on its point";
  ASSERT_FALSE(run.P(12).GetGearPartsOnThis().empty()) << "its parts carry a level, -1";
  const engine::Bytes first = FileBytes();
  // RecordOf gives a main point an empty record before it looks at the parts, so the record stays
  // equal and the file is left alone. If the levels of -1 were stored, the bytes would differ.
  run.Save().SaveEverythingInHere();
  const MainSaveLoad saved = OnDisk();
  ASSERT_TRUE(saved.PlacementReferences);
  for (const PlacementReferences& r : *saved.PlacementReferences) {
    if (r.ID != 12) continue;
    EXPECT_FALSE(r.isFull);
    EXPECT_TRUE(r.gearParts.empty()) << "no levels of the main gear's parts";
  }
  EXPECT_EQ(FileBytes(), first) << "the file is as the first save wrote it";
}

TEST_F(BoardSave, SellingAllSavesEveryPointOnceMoreInOrder) {
  BoardRun run(BoardJson(Row({3, 1, 2})));
  ASSERT_TRUE(run.Ok());
  run.StandAll({{1, Levels(6, 2)}, {2, {1}}});
  // Standing the gears asked for saves too; the log is cleared so that it starts with the sale.
  run.Save().ClearSaveLog();
  for (Gear* g : run.board.gearManager->SellAllCompleted()) g->SellMovement();
  run.Save().SaveEverythingInHere();
  // The log takes each save asked for, even one that changes nothing. The sale saves point 1,
  // whose six equal parts make its gear complete, and the full save then goes through the board in
  // its order 3, 1, 2, so 1 appears twice. The gear on point 2 has a single part and is not sold.
  EXPECT_EQ(run.Save().SavedIds(), (std::vector<std::int32_t>{1, 3, 1, 2})) << "the sold gear's point, then all";
  EXPECT_EQ(RecordsOnDisk(), (std::map<int, Levels>{{1, {}}, {2, {1}}, {3, {}}}));
}

}  // namespace

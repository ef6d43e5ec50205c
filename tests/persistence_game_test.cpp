// The board across starts of the game: a board played in one start is the board of the next, in
// process and in the real program, and the sell-all takes exactly the gears it sells.
#include <gtest/gtest.h>

#include "engine/platform/scratch_folder.h"
#include "tests/persistence_game_run.h"
#include "tests/support/run_program.h"

namespace {

using namespace persistence_test;

const Levels kSix0(6, 0);

std::vector<std::string> Headless(const fs::path& data, int frames) {
  return {"--headless",  "--frames",      std::to_string(frames), "--data-dir",
          data.string(), "--content-dir", RAVELOCK_CONTENT_DIR};
}

TEST(BoardAcrossStarts, APlayedBoardIsTheBoardOfTheNextStartInProcessAndInTheProgram) {
  engine::ScratchFolder data;
  BoardLevels board;
  BoardLevels table;
  {
    GameRun first(data.Path());
    ASSERT_TRUE(first.Ok());
    first.Seconds(0.5f);
    ASSERT_EQ(first.TableGears(), (BoardLevels{{100, {0, 0, 0, 0}}, {101, {0, 0}}, {102, kSix0}}))
        << "a new player's table: the tutorial's lists";
    // Four parts on 0, two beside it: they gather into one complete gear; a complete one on 6;
    // then the two complete gears are joined into a level-1 gear on 0.
    first.DragGear(100, 0);
    first.DragGear(101, 1);
    first.Seconds(1.5f);
    first.DragGear(102, 6);
    first.Seconds(1);
    ASSERT_EQ(first.BoardGears(), (BoardLevels{{0, kSix0}, {6, kSix0}}));
    first.DragGear(6, 0);
    first.Seconds(1);
    ASSERT_EQ(first.BoardGears(), (BoardLevels{{0, Levels(6, 1)}}));
    EXPECT_EQ(first.Progress().GetGearPartLevel(), 1) << "the join raised the part level";
    // A fill of level 1; one of its gears goes to the board.
    first.Level()->gearTable->spawnGearsOnTable->InvokeEvent();
    first.Seconds(0.5f);
    first.DragGear(100, 20);
    first.Seconds(2);
    board = first.BoardGears();
    table = first.TableGears();
    EXPECT_EQ(board.size(), 2u);
    EXPECT_EQ(table.size(), 2u);
  }

  std::map<int, std::pair<bool, Levels>> saved;
  {
    GameRun second(data.Path());
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(second.BoardGears(), board);
    second.Seconds(1);
    EXPECT_EQ(second.BoardGears(), board) << "once the parts have flown back in";
    EXPECT_EQ(second.Progress().GetGearPartLevel(), 1);
    const BoardLevels onTable = second.TableGears();
    EXPECT_EQ(onTable.size(), 3u) << "the free table point got a gear";
    for (const auto& [id, levels] : table)
      EXPECT_EQ(onTable.at(id), levels) << "table point " << id << " kept its gear";
    saved = Records(*ReadBoardSave(data.Path()));
  }

  // The program itself, twice, on the same folder.
  for (int start = 0; start < 2; ++start) {
    auto r = test_support::RunProgram(test_support::ProgramPath("app/ravelock/ravelock"), Headless(data.Path(), 120));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto after = ReadBoardSave(data.Path());
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(Records(*after), saved) << "start " << start << " of the program";
    EXPECT_FALSE(fs::exists(data.Path() / "MainSaveLoad.dat.bad"));
  }
}

TEST(BoardAcrossStarts, APlayersGearOnATablePointIsStillThereAtTheNextStart) {
  engine::ScratchFolder data;
  {
    GameRun first(data.Path());
    ASSERT_TRUE(first.Ok());
    first.Seconds(0.5f);
    first.DragGear(100, 0);
    first.DragGear(101, 1);
    first.Seconds(1.5f);
    ASSERT_EQ(first.BoardGears(), (BoardLevels{{0, kSix0}}));
    first.DragGear(0, 101);  // the player puts the gear on the table
    first.Seconds(1);
    ASSERT_EQ(first.TableGears(), (BoardLevels{{101, kSix0}, {102, kSix0}}));
  }
  GameRun second(data.Path());
  ASSERT_TRUE(second.Ok());
  second.Seconds(1);
  const BoardLevels table = second.TableGears();
  EXPECT_EQ(table.at(101), kSix0) << "the player's gear";
  EXPECT_EQ(table.at(102), kSix0) << "the table's own gear from the last start";
  EXPECT_EQ(table.size(), 3u) << "the free point got a new gear";
}

TEST(SellAll, SellsOnlyCompleteGearsStandingOnTheirPointsOnceAndNothingLiftsThemMeanwhile) {
  engine::ScratchFolder data;
  GameRun run(data.Path());
  ASSERT_TRUE(run.Ok());
  StarsReachTheBar bar(run.scene);
  GearManager& gears = run.Gears();
  auto complete = [&](int id, int level) {
    Gear* g = gears.SpawnGearWithFullParts(&run.P(id)->Object(), level, false);
    run.P(id)->Occupy(*g, false);
    g->canRotate = true;
    return g;
  };
  Gear* standing = complete(0, 2);
  Gear* alsoStanding = complete(24, 3);
  Gear* lifted = complete(10, 2);
  Gear* joining1 = complete(2, 4);
  Gear* joining2 = complete(3, 4);
  Gear* mixed = gears.SpawnGearWithParts(&run.P(5)->Object(), {1, 1, 1, 1, 1, 2});
  run.P(5)->Occupy(*mixed, false);
  run.Frames(2);

  run.Lift(10);  // the player holds this one
  ASSERT_TRUE(run.Drag().IsDragging());
  joining1->MergeMovement();  // a join under way
  joining2->MergeMovement();

  const std::vector<Gear*> sold = run.SellAll();
  EXPECT_EQ(sold, (std::vector<Gear*>{standing, alsoStanding}));
  EXPECT_TRUE(run.SellAll().empty()) << "a second press during the sell movement sells nothing again";
  // The gear floats above the finger, so the finger lets go below its point.
  run.MoveTo(run.Screen(10) + glm::vec2(0, DragHandler::kRaisePixels), 2);
  run.Up();  // the held gear goes back down
  EXPECT_FALSE(run.Drag().IsDragging());

  // The lift ray aimed at a gear on its way out lifts nothing; aimed at a standing one, it lifts.
  RaycastController& ray = *run.Level()->playerController->raycastController.Get();
  run.Frames(3);
  run.MoveTo(run.ScreenAt(standing->Object().Position()), 0);
  run.Frames(1);
  ray.ShootRay();
  EXPECT_FALSE(run.Drag().IsDragging()) << "a gear being sold cannot be lifted";
  run.MoveTo(run.Screen(5), 0);
  run.Frames(1);
  ray.ShootRay();
  EXPECT_TRUE(run.Drag().IsDragging()) << "the same ray lifts a gear that stands";
  run.Drag().ReturnDraggedGear();

  run.Seconds(3);
  EXPECT_EQ(bar.stars, 2) << "one star per gear sold";
  EXPECT_EQ(run.Progress().GetCurrentProgress(), 2);
  EXPECT_EQ(run.BoardGears(), (BoardLevels{{5, {1, 1, 1, 1, 1, 2}}, {10, Levels(6, 2)}}))
      << "the held gear is back on its point, the joined ones are gone";
  EXPECT_EQ(lifted, run.P(10)->GetCurrentGear());
  EXPECT_EQ(run.SavedRecords(data.Path()), run.LiveRecords()) << "the save holds the board after the sale";
}

}  // namespace

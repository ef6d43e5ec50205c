/*
 * Plays through the life of placement points on a small board: occupying, saving, locking,
 * hovering, turning and loading, and when the board counts as lost. The tests build a TestBoard,
 * except the one on missing parts, which must cut a part between BuildBoard and InitBoard. Sorting
 * passes and animations run on scene time, so the checks depend on how far the scene has been
 * stepped. Losses are counted through the manager's loseEvent.
 */
#include "board/placement_point.h"

#include <gtest/gtest.h>

#include "board/gear.h"
#include "board/main_save_load.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "board/player_controller.h"
#include "board/test_board.h"
#include "core/cref_subscriber.h"
#include "engine/log.h"
#include "engine/tween_runner.h"

namespace {

using board_test::BoardJson;
using board_test::PointSpec;
using board_test::TestBoard;

// A main point, two normal points and a table point, far apart.
std::string SmallBoard() {
  // Points 0, 1 and 2 form a chain through their neighbour lists, while table point 3 is linked to
  // none. The tests count on these ids and this order.
  return BoardJson(
      {{0, {1}, "main", 0, 0}, {1, {0, 2}, "normal", 10, 0}, {2, {1}, "normal", 20, 0}, {3, {}, "table", 30, 0}});
}

TEST(PlacementPoint, OccupyingSavesANormalPointTwiceAndOthersOnce) {
  TestBoard t(SmallBoard());
  ASSERT_TRUE(t.Ok());
  PlacementPointSaveHandler& save = *t.board.saveHandler.Get();
  int occupied = 0;
  t.P(1).OnOccupy.Add([&] { ++occupied; });
  // Setting up the board has already saved the main point, so the log is emptied to count only
  // what the placement causes.
  save.ClearSaveLog();
  t.Place(1, {0});
  EXPECT_EQ(save.SavesOf(1), 1) << "the first save comes at once";
  EXPECT_EQ(occupied, 0) << "OnOccupy waits for the merge check";
  // A quarter of a second is enough for the merge check started by Place to end, which brings the
  // second save and OnOccupy.
  t.scene.StepSeconds(0.25f);
  EXPECT_EQ(save.SavesOf(1), 2);
  EXPECT_EQ(occupied, 1);
  save.ClearSaveLog();
  Gear* tableGear = t.Make({0}, &t.P(3).Object());
  // False asks for no neighbour check, and the single save is there without stepping the scene.
  t.P(3).Occupy(*tableGear, false);
  EXPECT_EQ(save.SavesOf(3), 1);
  EXPECT_EQ(save.SavesOf(0), 0) << "the main point saved itself when its gear came, not since";
}

TEST(PlacementPoint, TheMainPointMakesItsGearOnItsFirstFrame) {
  TestBoard t(SmallBoard());
  ASSERT_TRUE(t.Ok());
  Gear* main = t.P(0).GetCurrentGear();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(t.P(0).IsFull());
  EXPECT_TRUE(main->IsRotatableByGearPartTriggerStay());
  // The TestBoard constructor already ran the frame that makes the main gear; its parts are
  // counted after this further one.
  t.scene.Step(1);
  EXPECT_EQ(main->PartCount(), 6) << "the main gear collects the parts authored on it";
  // Parts authored on the main gear report level -1, which is also how PartCensus tells them from
  // the others.
  EXPECT_EQ(t.P(0).GetGearPartsOnThis(), std::vector<int>(6, -1));
  EXPECT_TRUE(t.P(2).GetGearPartsOnThis().empty());
}

// A board missing one of its parts says so once, however long it runs.
TEST(PlacementPoint, AMissingGearManagerSaveHandlerOrPlayerAccountIsLoggedOnce) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture; they work on the board passed
    // in or on a static instance.
    void (*cut)(Board&);  // before the board initialises
    const char* line;
  };
  const Case cases[] = {
      {"no gear manager for the main gear", [](Board& b) { b.gearManager = {}; }, "no gear manager"},
      {"no save handler", [](Board& b) { b.placementPointManager->saveHandler = {}; }, "has no save handler"},
      {"no player account for the main gear's money", [](Board&) { PlayerController::instance = {}; },
       "no player account"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder data;
    engine::SetPersistentDataPath(data.Path().string());
    // Statics outlive a scene. Clearing them starts each case from the same state, not from what
    // the last one left.
    MainSaveLoad::instance.reset();
    GearManager::instance = {};
    // Declared before the scene, so it catches messages from building and initialising too.
    engine::LogCapture log;
    engine::Scene scene;
    Board board = BuildBoard(scene, nullptr, board_test::LoadAssets(SmallBoard()), BoardValues::From(nullptr));
    c.cut(board);
    InitBoard(board);
    // Twenty seconds span three payments, at about 6, 12 and 18 s, so a message repeated at each
    // payment would be counted three times.
    scene.StepSeconds(20);  // the main gear pays every 6 s
    EXPECT_EQ(log.Count(c.line), 1) << log.Text();
  }
}

// Counts the raises of the board's loseEvent while alive.
struct LossCount {
  explicit LossCount(TestBoard& t) : event(t.board.placementPointManager->loseEvent) {
    // The subscriber is bound to this object's address, so a LossCount must stay where it was made
    // and end before the board does. The destructor removes it by binding the same object and
    // method again.
    event->AddEvent(Orvik::Cref::CrefSubscriber::Bind(this, &LossCount::Hit));
  }
  ~LossCount() { event->RemoveEvent(Orvik::Cref::CrefSubscriber::Bind(this, &LossCount::Hit)); }
  void Hit() { ++raised; }
  Orvik::Cref::CrefEvent* event;
  int raised = 0;
};

TEST(PlacementPoint, LoseCheck) {
  struct Case {
    const char* name;
    std::vector<int> one, two, table;  // empty: the point is left free
    bool lost;
  };
  // In the second case six parts of level 2 make a complete gear, which prevents the loss although
  // no point is free.
  const Case cases[] = {
      {"every point holds an incomplete gear (the main gear aside)", {0}, {1, 2}, {3}, true},
      {"one complete gear", {0}, {2, 2, 2, 2, 2, 2}, {3}, false},
      {"a free normal point", {0}, {}, {3}, false},
      {"a free table point", {0}, {1}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard t(SmallBoard());
    ASSERT_TRUE(t.Ok());
    LossCount loss(t);
    if (!c.one.empty()) t.Stand(1, c.one);
    if (!c.two.empty()) t.Stand(2, c.two);
    if (!c.table.empty()) t.P(3).Occupy(*t.Make(c.table, &t.P(3).Object()), false);
    // IsAllFull does more than answer: on a lost board it raises loseEvent itself. The last Occupy
    // gives 1 and this call 1, hence the 2 below.
    EXPECT_EQ(t.board.placementPointManager->IsAllFull(), c.lost);
    EXPECT_EQ(loss.raised, c.lost ? 2 : 0) << "raised by the last placement and by the check itself";
  }
}

// A drop can fill the board and still win it a point: its sorting pass may complete a gear and
// free the dropped gear's point. The loss is decided once every pass has ended.
TEST(PlacementPoint, TheLossIsDecidedOnTheBoardTheSortingLeaves) {
  struct Case {
    const char* name;
    std::vector<int> two, dropped;  // point 2 stands, point 1 takes the drop
    bool tableDuringPass;           // the table point fills while the drop sorts, not before
    int lost;
  };
  // In the first two cases 2 standing and 4 dropped parts share level 2, so 2 + 4 = 6 completes
  // the gear on point 2 and leaves point 1 free. In the last two, levels 1 and 0 have nothing to
  // join, so the points stay full.
  const Case cases[] = {
      {"the drop completes its neighbour and frees its point", {2, 2}, {2, 2, 2, 2}, false, 0},
      {"the same, the last free point filled while it sorts", {2, 2}, {2, 2, 2, 2}, true, 0},
      {"nothing sorts: lost once, after both passes of the drop", {1}, {0}, false, 1},
      {"nothing sorts, the last free point filled while it waits", {1}, {0}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard t(SmallBoard());
    ASSERT_TRUE(t.Ok());
    LossCount loss(t);
    t.Stand(2, c.two);
    const auto fillTable = [&] { t.P(3).Occupy(*t.Make({3}, &t.P(3).Object()), false); };
    if (!c.tableDuringPass) fillTable();
    t.Drop(1, c.dropped);
    if (c.tableDuringPass) fillTable();
    // The scene hasn't been stepped since the drop, so its two passes are still pending and even a
    // full board must not count as lost yet.
    EXPECT_EQ(loss.raised, 0) << "decided before the sorting";
    t.Settle();
    EXPECT_EQ(loss.raised, c.lost);
  }
}

TEST(PlacementPoint, AGearLiftedBeforeItsPassStartsLeavesTheLossToTheBoard) {
  TestBoard t(SmallBoard());
  ASSERT_TRUE(t.Ok());
  LossCount loss(t);
  t.Stand(2, {1});
  t.P(3).Occupy(*t.Make({3}, &t.P(3).Object()), false);
  Gear* lifted = t.Drop(1, {0});
  // Short enough that the passes of the drop haven't started when the gear is lifted.
  t.scene.StepSeconds(0.1f);
  t.P(1).SetEmpty();
  t.Settle(1);
  EXPECT_EQ(loss.raised, 0);
  // The board is full of incomplete gears again, and the loss must come within this call. Passes
  // still counted as pending would hold it back.
  t.P(1).Occupy(*lifted, false);  // put back where it came from, as a drop on no point does
  EXPECT_EQ(loss.raised, 1) << "the passes that never started still let the loss be decided";
}

// The choice is fixed by order, not by chance. Each step rules out the current answer, by locking
// point 1 and then filling 2 and 3, until nothing is left. Point 0 already holds the main gear.
TEST(PlacementPoint, GetRandomPlacementPointIsTheFirstFreeUnlockedPoint) {
  TestBoard t(SmallBoard());
  ASSERT_TRUE(t.Ok());
  PlacementPointManager& board = *t.board.placementPointManager.Get();
  EXPECT_EQ(board.GetRandomPlacementPoint(), &t.P(1));
  t.P(1).SetPlaceable(false);
  EXPECT_EQ(board.GetRandomPlacementPoint(), &t.P(2));
  t.Stand(2, {0});
  EXPECT_EQ(board.GetRandomPlacementPoint(), &t.P(3));
  t.P(3).Occupy(*t.Make({0}, &t.P(3).Object()), false);
  EXPECT_EQ(board.GetRandomPlacementPoint(), nullptr);
}

TEST(PlacementPoint, HoverShowsForATenthOfASecondAndPunchesOncePerEpisode) {
  TestBoard t(SmallBoard());
  ASSERT_TRUE(t.Ok());
  PlacementPoint& free = t.P(2);
  engine::SceneObject& hover = *free.hoverObject.Get();
  free.Disable();
  free.RevealHoverObject();
  EXPECT_FALSE(hover.ActiveSelf()) << "the tutorial blocks the point";
  free.Enable();
  // Thirty frames are half a second, far longer than one reveal lasts, so each call has to renew
  // the time.
  for (int frame = 0; frame < 30; ++frame) {
    free.RevealHoverObject();
    t.scene.Step(1);
    EXPECT_TRUE(hover.ActiveSelf());
  }
  t.scene.StepSeconds(0.15f);
  EXPECT_FALSE(hover.ActiveSelf());

  Gear* gear = t.Stand(1, {0, 1});
  engine::SceneObject& part = gear->ownedGearParts.front()->Object();
  // Any turn beyond a tiny threshold counts as wobbling, so rounding in the rotation of a resting
  // part doesn't.
  const auto wobbling = [&] { return glm::length(glm::eulerAngles(part.LocalRotation())) > 1e-4f; };
  int lastWobble = -1;
  // Calling on every frame keeps one hover episode open. The last wobble must fall between frames
  // 30 and 90, about 0.5 to 1.5 s; a repeated punch would push it towards frame 179.
  for (int frame = 0; frame < 180; ++frame) {  // three seconds over the point
    t.P(1).PlayPunchRotate();
    t.scene.Step(1);
    if (wobbling()) lastWobble = frame;
  }
  EXPECT_GT(lastWobble, 30) << "the punch played";
  EXPECT_LT(lastWobble, 90) << "and only once: the gear rests for the rest of the hover";
  // A pause of 0.2 s without calls ends the episode.
  t.scene.StepSeconds(0.2f);
  t.P(1).PlayPunchRotate();
  t.scene.Step(5);
  EXPECT_TRUE(wobbling()) << "a new hover episode punches again";
}

TEST(PlacementPoint, CallRotateTurnsMainAndConnectedNormalGearsButNeverTableGears) {
  TestBoard t(SmallBoard());
  ASSERT_TRUE(t.Ok());
  Gear* normal = t.Stand(1, {0});
  Gear* table = t.Make({0}, &t.P(3).Object());
  t.P(3).Occupy(*table, false);
  // Both gears get the same flags, so the type of their point is what sets them apart when
  // CallRotate is made.
  for (Gear* g : {normal, table}) {
    g->canRotate = true;
    g->isRotatableByGearPartTriggerStay = true;
    g->haveConnectionToMain = true;
  }
  Gear* main = t.P(0).GetCurrentGear();
  const glm::quat still = table->root->LocalRotation();
  for (const int id : {0, 1, 3}) t.P(id).CallRotate(90);
  EXPECT_TRUE(main->isAlreadyRotated);
  EXPECT_TRUE(normal->isAlreadyRotated);
  EXPECT_FALSE(table->isAlreadyRotated);
  EXPECT_EQ(table->root->LocalRotation(), still);
  EXPECT_NE(normal->root->LocalRotation(), still);
}

}  // namespace

namespace {

TEST(PlacementPoint, LoadSaveRebuildsTheSavedGearAndRefusesLevelsThatDoNotExist) {
  TestBoard t(SmallBoard());
  ASSERT_TRUE(t.Ok());
  engine::LogCapture log;
  PlacementPoint& point = t.P(2);
  // Level 77 is dropped with a log line and the others keep their order, so 2, 2, 77, 3 becomes 2,
  // 2, 3. The point also takes the saved id 12.
  point.LoadSave(PlacementReferences(true, nrbf::List<std::int32_t>{2, 2, 77, 3}, 12));
  EXPECT_EQ(point.id, 12);
  ASSERT_TRUE(point.IsFull());
  EXPECT_EQ(point.GetGearPartsOnThis(), (std::vector<int>{2, 2, 3}));
  EXPECT_TRUE(point.GetCurrentGear()->canRotate);
  EXPECT_TRUE(log.Contains("part level 77")) << log.Text();
  PlacementPoint& mainPoint = t.P(0);
  Gear* main = mainPoint.GetCurrentGear();
  mainPoint.LoadSave(PlacementReferences(true, nrbf::List<std::int32_t>{1, 1}, 40));
  EXPECT_EQ(mainPoint.id, 40);
  EXPECT_EQ(mainPoint.GetCurrentGear(), main) << "a main point only takes the id";
  // The only level is refused, so the point must stay free rather than hold an empty gear.
  t.P(1).LoadSave(PlacementReferences(true, nrbf::List<std::int32_t>{-5}, 1));
  EXPECT_FALSE(t.P(1).IsFull()) << "no gear without a single valid part";
}

}  // namespace

// Lifting, dragging and dropping gears on the game's board through the real input path: pointer
// events queued as the window queues them, then frames.
#include <gtest/gtest.h>

#include "board/ghost_gear.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "engine/physics/collider.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "parts/gear_part.h"
#include "parts/gear_part_manager.h"
#include "tests/input_test_board.h"

namespace {

using input_test::InputBoard;

const std::vector<int> kMixed{0, 1, 0};
const std::vector<int> kLevel3{3, 3, 3, 3, 3, 3};

TEST(InputDrag, EveryPointOfTheBoardCanBeHoveredWithALiftedGear) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  b.t.Stand(100, {0});
  b.Lift(100);
  ASSERT_TRUE(b.Dragging());
  std::vector<PlacementPoint*> points;
  for (const auto& h : b.t.board.points) points.push_back(h.Get());
  points.push_back(&b.Bin());
  for (PlacementPoint* p : points) {
    if (p->IsFull()) continue;
    b.MoveTo(b.Over(*p), 3);
    EXPECT_EQ(b.Checker().GetLastHoveredPlacementPoint(), p) << "point " << p->ID();
  }
}

TEST(InputDrag, APressLiftsABoardGearOnlyPastTheHoldTimeAndATableGearAtOnce) {
  struct Case {
    const char* name;
    int point;
    int frames;  // of 1/64 s the press is held, the press frame included
    bool lifts;
  };
  const Case cases[] = {
      {"a tap", 6, 1, false},
      {"held exactly 0.125 s", 6, 8, false},
      {"held one frame longer", 6, 9, true},
      {"a table gear, in the frame of the press", 100, 1, true},
      {"the main gear, however long", 12, 40, false},
  };
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gear* gear = c.point == 12 ? b.P(12).GetCurrentGear() : b.t.Stand(c.point, kMixed);
    b.Down(b.Screen(c.point));
    b.Frames(c.frames - 1);
    EXPECT_EQ(b.Dragging(), c.lifts);
    EXPECT_EQ(!b.P(c.point).IsFull(), c.lifts) << "a lifted gear leaves its point";
    b.Up();
    b.t.Settle(0.5f);
    EXPECT_TRUE(gear->StandsOnPoint()) << "released over its own point, it is back there";
    EXPECT_EQ(b.P(c.point).GetCurrentGear(), gear);
    if (c.point != 12) b.t.Gears().DestroyGear(gear);
    b.Frames(1);
  }
}

TEST(InputDrag, APressOnEmptyGroundKeepsTheLastHoldTime) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  b.t.Stand(100, kMixed);
  b.Down(b.Screen(100));
  b.Up();
  EXPECT_EQ(b.Input().waitTime, 0);
  b.Down({20, 20});  // no point there
  b.Up();
  EXPECT_EQ(b.Input().waitTime, 0);
  b.Down(b.Screen(6));
  b.Up();
  EXPECT_EQ(b.Input().waitTime, InputHandler::kHoldSeconds);
}

TEST(InputDrag, DropsOnAFreePointInTheBinOnAFullPointAndOnNothing) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  // A free point takes the gear.
  Gear* gear = b.t.Stand(6, kMixed);
  b.DragTo(6, 8);
  EXPECT_FALSE(b.Dragging());
  EXPECT_EQ(b.P(8).GetCurrentGear(), gear);
  EXPECT_FALSE(b.P(6).IsFull());
  b.t.Settle(1);
  EXPECT_TRUE(gear->StandsOnPoint());
  EXPECT_EQ(gear->Object().Parent(), &b.P(8).Object());
  EXPECT_LT(glm::distance(gear->Object().Position(), b.P(8).Object().Position()), 1e-3f);

  // A full point it cannot be joined with punches its gear and takes nothing: back it goes.
  Gear* other = b.t.Stand(3, {4, 5});
  b.Lift(8);
  b.MoveTo(b.Over(3));
  EXPECT_TRUE(b.P(3).isCheckedTemp) << "the gear there punched";
  EXPECT_EQ(b.Checker().GetLastHoveredPlacementPoint(), nullptr);
  b.Up();
  b.t.Settle(1);
  EXPECT_EQ(b.P(8).GetCurrentGear(), gear);
  EXPECT_EQ(b.P(3).GetCurrentGear(), other);
  EXPECT_EQ(b.t.Levels(3), (std::vector<int>{4, 5}));

  // Let go over nothing: back to its point.
  b.Lift(8);
  b.MoveTo({30, 900});
  b.Up();
  b.t.Settle(1);
  EXPECT_EQ(b.P(8).GetCurrentGear(), gear);

  // The bin takes it and destroys it.
  const engine::Handle<Gear> h(gear);
  b.Lift(8);
  b.MoveTo(b.Over(b.Bin()));
  b.Up();
  b.t.Settle(1);
  EXPECT_FALSE(h.IsAlive());
  EXPECT_FALSE(b.P(8).IsFull());
  EXPECT_FALSE(b.Bin().IsFull());
}

TEST(InputDrag, ATableGearDroppedOnNothingGoesBackToItsTablePoint) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  Gear* gear = b.t.Stand(101, kMixed);
  b.Lift(101);
  b.MoveTo({30, 900});
  b.Up();
  b.t.Settle(1);
  EXPECT_EQ(b.P(101).GetCurrentGear(), gear);
  EXPECT_TRUE(gear->StandsOnPoint());
}

// The tutorial blocks a point: hovering it leaves the last candidate standing, so the release
// uses that candidate, which is checked again at the drop.
TEST(InputDrag, ACandidateThatFilledUpOrGotLockedSinceItWasHoveredIsRefused) {
  struct Case {
    const char* name;
    bool fill;   // another gear takes the candidate meanwhile
    bool lock;   // the candidate gets locked meanwhile
    bool taken;  // the dropped gear lands on the candidate
  };
  const Case cases[] = {
      {"the candidate is still free", false, false, true},
      {"another gear took it", true, false, false},
      {"it got locked", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputBoard b;
    ASSERT_TRUE(b.Ok());
    Gear* gear = b.t.Stand(6, kMixed);
    b.P(9).Disable();
    b.Lift(6);
    b.MoveTo(b.Over(8));
    b.MoveTo(b.Over(9));
    ASSERT_EQ(b.Checker().GetLastHoveredPlacementPoint(), &b.P(8));
    Gear* intruder = c.fill ? b.t.Stand(8, {2}) : nullptr;
    if (c.lock) b.P(8).SetPlaceable(false);
    b.Up();
    b.t.Settle(1);
    EXPECT_EQ(b.P(c.taken ? 8 : 6).GetCurrentGear(), gear);
    EXPECT_TRUE(gear->StandsOnPoint());
    if (intruder) {
      EXPECT_EQ(b.P(8).GetCurrentGear(), intruder) << "the point keeps the gear it took";
    }
    EXPECT_FALSE(b.P(9).IsFull());
  }
}

// A lifted gear's point is kept for it until the drop: a gear granted meanwhile goes elsewhere or
// nowhere, and the lifted gear always goes back, however full the board got.
TEST(InputDrag, ThePointOfALiftedGearIsKeptForItUntilTheDrop) {
  struct Case {
    const char* name;
    bool tableFull;  // else the table's points are the only other free ones
  };
  for (const Case& c : {Case{"the table has room", false}, Case{"nothing else is free", true}}) {
    SCOPED_TRACE(c.name);
    InputBoard b;
    ASSERT_TRUE(b.Ok());
    const PlacementPointManager& board = *b.t.board.placementPointManager.Get();
    Gear* lifted = b.t.Stand(6, kMixed);
    for (const auto& h : board.GetPlacementPoints()) {
      const PlacementPoint& p = *h.Get();
      const PlacementPointType type = p.GetPointType();
      if (!p.IsFull() && type != PlacementPointType::main && (type != PlacementPointType::table || c.tableFull)) {
        b.t.Stand(p.ID(), {2});
      }
    }
    b.Lift(6);
    b.MoveTo({30, 900});
    ASSERT_TRUE(b.Dragging());
    ASSERT_FALSE(b.P(6).IsFull());
    // A reward grants its gear on the first free point.
    PlacementPoint* granted = board.GetRandomPlacementPoint();
    EXPECT_NE(granted, &b.P(6));
    EXPECT_EQ(granted == nullptr, c.tableFull);
    if (granted) b.t.Stand(granted->ID(), {4});
    b.MoveTo(b.Over(6));
    EXPECT_EQ(b.Checker().GetLastHoveredPlacementPoint(), &b.P(6)) << "its own point takes it";
    b.MoveTo({30, 900});
    b.Up();
    b.t.Settle(1);
    EXPECT_EQ(b.P(6).GetCurrentGear(), lifted) << "back where it came from";
    EXPECT_TRUE(lifted->StandsOnPoint());

    // Dropped in the bin, the gear is gone and its point is free for anything.
    b.Lift(6);
    b.MoveTo(b.Over(b.Bin()));
    b.Up();
    b.t.Settle(1);
    EXPECT_EQ(board.GetRandomPlacementPoint(), &b.P(6));
  }
}

TEST(InputDrag, EveryLiftStartsWithoutAnEarlierCandidate) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  Gear* gear = b.t.Stand(9, kMixed);
  // Left over from somewhere, and the lifted gear hangs over a blocked point, which keeps results.
  b.Checker().lastHoveredPoint = engine::Handle<PlacementPoint>(&b.P(8));
  b.P(9).Disable();
  b.Lift(9);
  ASSERT_TRUE(b.Dragging());
  EXPECT_EQ(b.Checker().GetLastHoveredPlacementPoint(), nullptr);
  b.Up();
  b.t.Settle(1);
  EXPECT_EQ(b.P(9).GetCurrentGear(), gear) << "back on the point it came from";
  EXPECT_FALSE(b.P(8).IsFull());
}

TEST(InputDrag, TwoCompleteGearsOfOneLevelJoinIntoOneOfTheNextLevel) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  GearPartManager& parts = *b.t.board.gearPartManager.Get();
  parts.gearPartLevel->SetValue(2);
  int joinedLevel = -1;
  const engine::ScopedSubscription joins =
      b.tools.dragHandler->gearsJoined.ConnectScoped([&](std::int32_t level) { joinedLevel = level; });
  const engine::Handle<Gear> dragged(b.t.Stand(6, kLevel3));
  const engine::Handle<Gear> target(b.t.Stand(8, kLevel3));
  b.Lift(6);
  b.MoveTo(b.Over(8));
  const GhostGear& ghost = *b.t.board.ghostGear.Get();
  EXPECT_TRUE(ghost.IsShown());
  EXPECT_EQ(b.Checker().GetLastHoveredMergeTarget(), target.Get());
  b.Up();
  EXPECT_FALSE(ghost.IsShown());
  EXPECT_EQ(joinedLevel, 3);
  EXPECT_EQ(parts.gearPartLevel->Value(), 4) << "a new part level";
  b.t.Settle(1);
  EXPECT_FALSE(dragged.IsAlive());
  EXPECT_FALSE(target.IsAlive());
  EXPECT_EQ(b.t.Levels(8), (std::vector<int>{4, 4, 4, 4, 4, 4}));
  EXPECT_TRUE(b.P(8).GetCurrentGear()->StandsOnPoint());
  EXPECT_FALSE(b.P(6).IsFull());

  // Another pair of level 3 makes a second level-4 gear: the part level is not new any more.
  parts.gearPartLevel->SetValue(7);
  b.t.Stand(5, kLevel3);
  b.t.Stand(10, kLevel3);
  b.DragTo(5, 10);
  b.t.Settle(1);
  EXPECT_EQ(b.t.Levels(10), (std::vector<int>{4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(parts.gearPartLevel->Value(), 7);
  parts.gearPartLevel->SetValue(0);
}

TEST(InputDragDeathTest, AJoinWithoutItsPreconditionsStopsAndSaysHowToFixTheCall) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  Gear& three = *b.t.Stand(6, kLevel3);
  Gear& two = *b.t.Stand(8, std::vector<int>(6, 2));
  Gear& mixed = *b.t.Stand(5, kMixed);
  Gear& loose = *b.t.Make(kLevel3, nullptr);
  Gear& gone = *b.t.Stand(10, kLevel3);
  gone.DestroySelf();
  struct Case {
    Gear* dragged;
    Gear* target;
    const char* says;
  };
  const Case cases[] = {
      {&three, &three, "a gear cannot join itself"},   {&gone, &three, "on its way out; take both through LiveGear"},
      {&mixed, &three, "both gears must be complete"}, {&two, &three, "different levels"},
      {&three, &loose, "must stand on its point"},
  };
  DragHandler& drag = *b.tools.dragHandler.Get();
  for (const Case& c : cases) EXPECT_DEATH(drag.JoinGears(*c.dragged, *c.target), c.says) << c.says;
}

TEST(InputDrag, GearsThatCannotBeJoinedShowNoPreviewAndOnlyPunch) {
  struct Case {
    const char* name;
    std::vector<int> dragged, target;
  };
  const std::vector<int> highest(6, 11);
  const Case cases[] = {
      {"the highest level", highest, highest},
      {"two levels", kLevel3, {4, 4, 4, 4, 4, 4}},
      {"the target is not complete", kLevel3, {3, 3, 3, 3, 3}},
      {"the dragged gear is not complete", {3, 3, 3}, kLevel3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputBoard b;
    ASSERT_TRUE(b.Ok());
    ASSERT_EQ(CurrentPartLevelCount(), 12);
    Gear* dragged = b.t.Stand(6, c.dragged);
    Gear* target = b.t.Stand(8, c.target);
    b.Lift(6);
    b.MoveTo(b.Over(8));
    EXPECT_FALSE(b.t.board.ghostGear->IsShown());
    EXPECT_TRUE(b.P(8).isCheckedTemp);
    b.Up();
    b.t.Settle(1);
    EXPECT_EQ(b.P(6).GetCurrentGear(), dragged);
    EXPECT_EQ(b.P(8).GetCurrentGear(), target);
  }
}

TEST(InputDrag, APressOverTheInterfaceSpeedsTheBoardUpButNeverLiftsAGear) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  Gear* gear = b.t.Stand(6, kMixed);
  // A panel over the gear, as a button of the heads-up display would be.
  engine::Scene& scene = b.t.scene;
  engine::SceneObject& rootObject = scene.CreateObject("Hud");
  rootObject.AddComponent<engine::ui::Root>(input_test::kScreen, 0.0f);
  const glm::vec2 at = b.Screen(6);
  engine::SceneObject& button = engine::ui::CreateNode(
      scene, "Button", &rootObject, engine::ui::NodeDef::Pinned({0, 0}, {120, 120}, at - glm::vec2(60)));
  button.AddComponent<engine::ui::Panel>();
  engine::ui::SetScreenSize(scene, input_test::kScreen);
  b.Frames(1);
  Orvik::Cref::CrefFLOAT& speed = *b.t.board.rotationSpeedHandler->speed;
  const float resting = speed.Value();
  b.Down(at);
  EXPECT_TRUE(scene.GetInput().PointerOverInterface());
  EXPECT_GT(speed.Value(), resting) << "the tap speeds the board up";
  b.Frames(30);
  EXPECT_FALSE(b.Dragging());
  EXPECT_EQ(b.P(6).GetCurrentGear(), gear);
  b.Up();
  scene.Destroy(rootObject);
  b.t.Settle(2);
  EXPECT_EQ(speed.Value(), resting);
}

TEST(InputDrag, AGearLiftedWhileItsPassRunsLosesNoPartAndThePassLeavesItAlone) {
  struct Case {
    const char* name;
    float liftAfter;  // seconds after the drop
    int lift;
    int dropOn;  // where the lifted gear is let go
  };
  // A drop on 7 starts two passes 200 ms later: 6 and 8 give their level-1 parts to 7, 50 ms
  // apart, each flying for 0.5 s.
  const Case cases[] = {
      {"the placed gear, before its pass starts, back on its point", 0.1f, 7, 7},
      {"the placed gear, parts flying to it, elsewhere", 0.3f, 7, 22},
      {"the placed gear, parts flying to it, back on its point", 0.35f, 7, 7},
      {"a giving neighbour, during the gives, elsewhere", 0.25f, 8, 24},
      {"a giving neighbour, back on its point", 0.3f, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputBoard b;
    ASSERT_TRUE(b.Ok());
    b.t.Stand(6, {1, 3});
    b.t.Stand(8, {1, 4, 4});
    b.t.Drop(7, {1, 1});
    const std::map<int, int> before = b.t.PartCensus();
    b.t.scene.StepSeconds(c.liftAfter, input_test::kFrame);
    b.Lift(c.lift);
    ASSERT_TRUE(b.Dragging());
    b.MoveTo(b.Over(c.dropOn), 40);
    b.Up();
    b.t.Settle(4);
    EXPECT_EQ(b.t.PartCensus(), before);
    EXPECT_TRUE(b.P(c.dropOn).IsFull());
    for (Gear* g : b.t.LiveGears()) {
      EXPECT_TRUE(g->StandsOnPoint()) << "every gear stands on a point";
      EXPECT_LE(g->PartCount(), Gear::kMaxParts);
    }
    for (const auto& h : b.t.board.points) {
      const PlacementPoint& p = *h.Get();
      EXPECT_EQ(p.IsFull(), LiveGear(p.currentGear) != nullptr) << "point " << p.ID();
    }
  }
}

TEST(InputDrag, LosingFocusPutsALiftedGearBackOnItsPointAndSavesIt) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  Gear* gear = b.t.Stand(6, kMixed);
  b.Lift(6);
  b.MoveTo(b.Over(8));
  ASSERT_TRUE(b.Dragging());
  PlacementPointSaveHandler& save = *b.t.board.saveHandler.Get();
  save.ClearSaveLog();
  b.t.scene.SetFocus(false);
  EXPECT_FALSE(b.Dragging());
  EXPECT_EQ(b.P(6).GetCurrentGear(), gear);
  EXPECT_TRUE(gear->StandsOnPoint());
  EXPECT_GE(save.SavesOf(6), 1) << "saved at once, with the gear on it";
  // Back in focus, the button is still down: its release drops nothing anywhere.
  b.t.scene.SetFocus(true);
  b.Frames(30);
  EXPECT_FALSE(b.Dragging());
  b.Up();
  b.t.Settle(1);
  EXPECT_EQ(b.P(6).GetCurrentGear(), gear);
  EXPECT_FALSE(b.P(8).IsFull());
}

// A finger would hide the gear it drags, so the gear floats above it; a mouse pointer hides
// nothing, so the gear hangs and lands right under it.
TEST(InputDrag, ALiftedGearHangsAndLandsUnderAMouseAndAboveAFinger) {
  struct Case {
    const char* name;
    engine::PointerKind kind;
    float raise;
  };
  const Case cases[] = {{"mouse", engine::PointerKind::Mouse, 0},
                        {"finger", engine::PointerKind::Touch, DragHandler::kRaisePixels}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputBoard b;
    ASSERT_TRUE(b.Ok());
    b.pointerKind = c.kind;
    b.t.Stand(100, kMixed);
    b.Lift(100);
    ASSERT_TRUE(b.Dragging());
    const glm::vec2 at = b.Screen(6) + glm::vec2(0, c.raise);
    b.MoveTo(at, 30);
    const glm::vec2 hangs = b.ScreenAt(b.Drag().dragPoint->Position());
    EXPECT_NEAR(hangs.x, at.x, 0.5f);
    EXPECT_NEAR(hangs.y, at.y - c.raise, 0.5f);
    EXPECT_EQ(b.Checker().GetLastHoveredPlacementPoint(), &b.P(6));
    b.Up();
    b.t.Settle(1);
    EXPECT_TRUE(b.P(6).IsFull()) << "the gear lands where it hung";
  }
}

}  // namespace

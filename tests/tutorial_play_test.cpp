// The tutorial as a new player meets it: a fresh folder, the real input path (pointer events,
// then frames), the steps checked one by one; restarts at each stage; a player who does not do
// as the hand shows; the hand's routines.
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "board/drag_handler.h"
#include "board/draggable.h"
#include "board/input_handler.h"
#include "board/placement_point.h"
#include "board/thrash_bin.h"
#include "economy/income_calculator.h"
#include "economy/upgrade_card.h"
#include "economy/upgrade_manager.h"
#include "economy/upgrade_panel_builder.h"
#include "engine/animation_controller.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "stats/statistics_keeper.h"
#include "tests/persistence_game_run.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/ui_tutorial_touch_indicator.h"

namespace {

using persistence_test::BoardLevels;
using persistence_test::GameRun;
using persistence_test::Levels;
using persistence_test::TutorialAtStart;
using Step = TutorialManager::Step;

const Levels kSix0(6, 0);

Orvik::Cref::CrefBase& Value(const char* id) {
  auto* v = Orvik::Core::GameManager::instance->_crefBrain->FindAny(id);
  EXPECT_NE(v, nullptr) << id;
  return *v;
}
template <typename T>
T& ValueOf(const char* id) {
  return dynamic_cast<T&>(Value(id));
}
/// The value as stored on disk, read into a fresh copy.
template <typename T>
auto Stored(const char* id) {
  T copy(id, typename T::ValueType{});
  copy.LoadValue();
  return copy.Value();
}

// A fresh folder, played as a new player: the tutorial runs.
struct TutorialRun {
  explicit TutorialRun(const std::filesystem::path& folder, std::uint64_t seed = 1)
      : run(folder, seed, false, TutorialAtStart::AsSaved) {}

  TutorialManager* Tutorial() const { return TutorialManager::instance.Get(); }
  Step At() const { return Tutorial() ? Tutorial()->CurrentStep() : Step::Done; }
  bool InputOn() const { return InputHandler::instance->isActive; }
  UpgradeCard& AddCard() const { return *UpgradeManager::instance->GetCard(0); }
  int BoardId(int i) const { return Tutorial()->BoardPoint(i)->ID(); }
  int TableId(int i) const { return Tutorial()->TablePoint(i)->ID(); }
  /// The add card's button, tapped as a finger does.
  void TapAddCard() {
    const engine::SceneObject* button = run.scene.FindObject(kUpgradeCardButtons[0]);
    ASSERT_NE(button, nullptr);
    const glm::vec2 at = engine::ui::ScreenRectOf(*button).Center();
    run.Down(at);
    run.Up();
  }
  void BuyAndWaitForTheGears() {
    TapAddCard();
    run.Seconds(0.5f);
  }
  /// Drags table gear i onto its marked board point and lets the placement settle.
  void PlaceGear(int i) {
    run.DragGear(TableId(i), BoardId(i));
    run.Seconds(0.5f);
  }
  /// The complete one of the first two board points onto the third.
  void Join() {
    for (int i = 0; i < 2; ++i) {
      const PlacementPoint* p = run.P(BoardId(i));
      if (const Gear* g = p->StandingGear(); g && g->IsComplete()) {
        run.DragGear(p->ID(), BoardId(2));
        run.Seconds(1);
        return;
      }
    }
    ADD_FAILURE() << "no complete gear on the first two board points";
  }
  void PlayThrough() {
    BuyAndWaitForTheGears();
    for (int i = 0; i < 3; ++i) PlaceGear(i);
    run.Seconds(1);
    Join();
  }

  /// The guide's x and z against a point's.
  bool MarkerOver(int pointId) const {
    const engine::SceneObject* marker = Tutorial()->canvasObject.Get();
    const glm::vec3 at = marker->Position();
    const glm::vec3 point = run.P(pointId)->Object().Position();
    return std::abs(at.x - point.x) < 1e-4f && std::abs(at.z - point.z) < 1e-4f;
  }
  /// Only the step's board point takes gears among the open points.
  void ExpectOnlyInteractable(int boardIndex) const {
    for (const auto& h : Tutorial()->placementPoitnsNeedToDisable) EXPECT_FALSE(h->Interactable()) << h->ID();
    for (int i = 0; i <= boardIndex; ++i) EXPECT_TRUE(run.P(BoardId(i))->Interactable()) << BoardId(i);
  }

  GameRun run;
};

TEST(TutorialPlay, ANewPlayerFollowsTheHandToTheFirstJoinAndTheNextStartHasNoTutorial) {
  engine::ScratchFolder data;
  {
    TutorialRun t(data.Path());
    ASSERT_TRUE(t.run.Ok());
    t.run.Seconds(0.5f);
    ASSERT_EQ(t.At(), Step::AtCard);
    EXPECT_FALSE(t.InputOn()) << "the board waits for the add card";
    EXPECT_TRUE(t.run.TableGears().empty());
    const UI_TutorialTouchIndicator* cardHand =
        t.AddCard().Object().GetComponentInChildren<UI_TutorialTouchIndicator>();
    ASSERT_NE(cardHand, nullptr) << "the hand points at the add card";
    EXPECT_EQ(cardHand->owner.Get(), &t.AddCard());
    EXPECT_EQ(t.AddCard().GetCurrentCost(), 0u);
    const std::vector<int> board{t.BoardId(0), t.BoardId(1), t.BoardId(2)};
    EXPECT_EQ(board, (std::vector<int>{7, 6, 11})) << "beside the main gear, in the open core";

    t.BuyAndWaitForTheGears();
    ASSERT_EQ(t.At(), Step::Gear0);
    EXPECT_TRUE(t.InputOn());
    EXPECT_EQ(t.run.TableGears(), (BoardLevels{{100, {0, 0, 0, 0}}, {101, {0, 0}}, {102, kSix0}}));
    EXPECT_EQ(t.AddCard().Object().GetComponentInChildren<UI_TutorialTouchIndicator>(), nullptr);
    EXPECT_NE(t.Tutorial()->activeHand.Get(), nullptr) << "the drag hand hangs under the guide";
    EXPECT_TRUE(t.MarkerOver(100));
    t.ExpectOnlyInteractable(0);

    t.PlaceGear(0);
    ASSERT_EQ(t.At(), Step::Gear1);
    EXPECT_TRUE(t.MarkerOver(101));
    t.ExpectOnlyInteractable(1);
    EXPECT_FALSE(ValueOf<Orvik::Cref::CrefBOOL>("canAdd").Value()) << "table point 0 still refers to gear 0";
    {
      // Counted once: by its board point, not by the table point that still refers to it.
      PlacementPoint& table0 = *t.run.P(100);
      ASSERT_EQ(LiveGear(table0.currentGear), t.run.P(7)->StandingGear());
      t.run.Seconds(0.5f);
      const auto saved = t.run.SavedRecords(data.Path());
      EXPECT_FALSE(saved.at(100).first) << "saved on its board point only";
      EXPECT_TRUE(saved.at(7).first);
      const float income = IncomeCalculator::instance->CalculateIncomeAmount();
      EXPECT_GT(income, 0.0f) << "gear 0 turns beside the main gear";
      const engine::Handle<Gear> kept = table0.currentGear;
      table0.currentGear = nullptr;
      table0.isFull = false;
      EXPECT_EQ(IncomeCalculator::instance->CalculateIncomeAmount(), income);
      table0.currentGear = kept;
      table0.isFull = true;
    }

    t.PlaceGear(1);
    ASSERT_EQ(t.At(), Step::Gear2);
    EXPECT_TRUE(t.MarkerOver(102));
    EXPECT_FALSE(t.Tutorial()->canvasObject->ActiveSelf()) << "the guide pauses for a second";
    t.run.Seconds(0.8f);
    EXPECT_TRUE(t.Tutorial()->canvasObject->ActiveSelf());
    t.ExpectOnlyInteractable(2);

    t.PlaceGear(2);
    ASSERT_EQ(t.At(), Step::Merge);
    EXPECT_FALSE(t.Tutorial()->canvasObjectroot->ActiveSelf()) << "no marker for the join";
    EXPECT_TRUE(t.Tutorial()->activeHand->Object().ActiveInHierarchy()) << "but the hand shows it";
    t.run.Seconds(1);
    EXPECT_EQ(t.Tutorial()->activeHand->CaptionText()->GetText(), "DRAG to merge");
    EXPECT_FALSE(t.run.P(t.BoardId(2))->StandingGear()->GetDraggable()->collider->Enabled())
        << "the join's target stays put";

    const int partLevelBefore = ValueOf<Orvik::Cref::CrefINT>("gearPartLevel").Value();
    t.Join();
    EXPECT_EQ(t.At(), Step::Done);
    EXPECT_EQ(TutorialManager::instance.Get(), nullptr) << "the manager is gone";
    EXPECT_EQ(t.run.scene.FindObject("TutorialGuide"), nullptr) << "the guide and its hand are gone";
    EXPECT_FALSE(Stored<Orvik::Cref::CrefBOOL>("tutorial"));
    EXPECT_EQ(Stored<Orvik::Cref::CrefINT>("gearLevel"), 1);
    EXPECT_EQ(partLevelBefore, 0);
    EXPECT_EQ(ValueOf<Orvik::Cref::CrefINT>("gearPartLevel").Value(), 1) << "the join's own rise, once";
    EXPECT_TRUE(t.run.TableGears().empty()) << "the table points let go of the gears that left";
    EXPECT_TRUE(ValueOf<Orvik::Cref::CrefBOOL>("canAdd").Value());
    EXPECT_TRUE(t.InputOn());
    for (const auto& h : t.run.Board().GetPlacementPoints()) EXPECT_TRUE(h->Interactable()) << h->ID();
    EXPECT_EQ(t.run.BoardGears(), (BoardLevels{{11, Levels(6, 1)}})) << "one joined gear, no copy left behind";
  }
  TutorialRun next(data.Path());
  next.run.Seconds(0.5f);
  EXPECT_EQ(next.At(), Step::Done);
  EXPECT_TRUE(next.InputOn());
  EXPECT_EQ(next.run.BoardGears(), (BoardLevels{{11, Levels(6, 1)}}));
  EXPECT_EQ(next.run.TableGears().size(), 3u) << "the table fills at once";
}

// The hand on the add card goes with the purchase it waited for, and takes only its own
// listener with it: the statistics count that purchase and the ones after it.
TEST(TutorialPlay, TheHandOnTheAddCardLeavesTheCardsOtherListenersInPlace) {
  engine::ScratchFolder data;
  TutorialRun t(data.Path());
  ASSERT_TRUE(t.run.Ok());
  t.run.Seconds(0.5f);
  ASSERT_EQ(t.At(), Step::AtCard);
  int bought = 0;
  engine::ScopedSubscription heard = t.AddCard().onSucces.ConnectScoped([&] { ++bought; });
  t.BuyAndWaitForTheGears();
  ASSERT_EQ(t.At(), Step::Gear0);
  EXPECT_EQ(bought, 1);
  EXPECT_TRUE(heard.IsConnected());
  ASSERT_NE(StatisticsKeeper::instance.Get(), nullptr);
  EXPECT_EQ(StatisticsKeeper::instance->Current().upgradesBought, 1);
}

TEST(TutorialPlay, ARestartGoesBackToTheAddCardWithDefaultMoneyUntilTheEnd) {
  struct Case {
    const char* name;
    int gearsPlaced;  // -1: the card not bought; 3 and a join: the end
    bool ended;
  };
  const Case cases[] = {
      {"before the card", -1, false},
      {"after the card", 0, false},
      {"after gear 1", 1, false},
      {"after the end", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder data;
    {
      TutorialRun first(data.Path());
      first.run.Seconds(0.5f);
      // Money of a run before this one, as a player who earned some and quit mid-tutorial.
      ValueOf<Orvik::Cref::CrefFLOAT>("money2").SetValue(55);
      ValueOf<Orvik::Cref::CrefFLOAT>("money2").SaveValue();
      if (c.gearsPlaced >= 0) first.BuyAndWaitForTheGears();
      for (int i = 0; i < c.gearsPlaced; ++i) first.PlaceGear(i);
      if (c.ended) first.Join();
      if (c.gearsPlaced >= 0) {
        EXPECT_EQ(first.AddCard().Level(), 1);
      }
    }
    TutorialRun next(data.Path());
    next.run.Seconds(0.5f);
    if (c.ended) {
      EXPECT_EQ(next.At(), Step::Done);
      EXPECT_TRUE(next.InputOn());
      continue;
    }
    EXPECT_EQ(next.At(), Step::AtCard);
    EXPECT_FALSE(next.InputOn());
    EXPECT_EQ(next.AddCard().Level(), 0);
    EXPECT_EQ(next.AddCard().GetCurrentCost(), 0u) << "the card the hand points at can be bought";
    EXPECT_EQ(ValueOf<Orvik::Cref::CrefULONG>("money").Value(), 0u);
    EXPECT_EQ(Stored<Orvik::Cref::CrefINT>("addUpgrade"), 0) << "the reset is saved";
    EXPECT_EQ(Stored<Orvik::Cref::CrefFLOAT>("money2"), 0.0f);
    next.PlayThrough();
    EXPECT_EQ(next.At(), Step::Done) << "and the tutorial can be played to its end";
  }
}

TEST(TutorialPlay, AGearOutOfTurnLiftsNothingAndTheStepsGearComesBackToItsPoint) {
  engine::ScratchFolder data;
  TutorialRun t(data.Path());
  t.run.Seconds(0.5f);
  t.BuyAndWaitForTheGears();
  ASSERT_EQ(t.At(), Step::Gear0);

  // Another table gear: nothing is lifted, nothing moves.
  t.run.Lift(101);
  EXPECT_FALSE(t.run.Drag().IsDragging());
  t.run.Up();
  t.run.Seconds(0.5f);
  EXPECT_EQ(t.At(), Step::Gear0);
  EXPECT_EQ(t.run.TableGears().size(), 3u);

  // A drop on nothing: the gear goes to its marked point, which ends the step.
  t.run.Lift(100);
  EXPECT_TRUE(t.run.Drag().IsDragging());
  t.run.MoveTo({270, 60});
  t.run.Up();
  t.run.Seconds(0.5f);
  EXPECT_EQ(t.At(), Step::Gear1);
  EXPECT_EQ(t.run.BoardGears(), (BoardLevels{{7, {0, 0, 0, 0}}}));

  // The bin refuses a tutorial gear: it lands on its marked point instead.
  const ThrashBin* bin = t.run.scene.FindComponent<ThrashBin>();
  ASSERT_NE(bin, nullptr);
  t.run.Lift(101);
  t.run.MoveTo(t.run.ScreenAt(bin->point->Object().Position()) + glm::vec2(0, DragHandler::kRaisePixels));
  EXPECT_EQ(t.run.Drag().GetLastHoveredPlacementPoint(), nullptr) << "the bin is no drop target";
  t.run.Up();
  t.run.Seconds(0.5f);
  EXPECT_EQ(t.At(), Step::Gear2);
  t.run.Seconds(1.5f);
  EXPECT_EQ(t.run.BoardGears(), (BoardLevels{{7, kSix0}})) << "gear 1 was not thrown away: its parts joined gear 0";
  t.PlaceGear(2);
  t.run.Seconds(1);
  t.Join();
  EXPECT_EQ(t.At(), Step::Done);
}

TEST(TutorialPlay, AStepWhoseGearIsGoneLogsAndEndsTheTutorial) {
  engine::ScratchFolder data;
  TutorialRun t(data.Path());
  t.run.Seconds(0.5f);
  t.BuyAndWaitForTheGears();
  // Gear 1 goes before its step (the bin, before the tutorial refused it).
  t.run.Gears().DestroyGear(t.Tutorial()->TutorialGear(1));
  engine::LogCapture log;
  t.PlaceGear(0);
  EXPECT_TRUE(log.Contains("tutorial: the gear of step 2 is gone")) << log.Text();
  EXPECT_EQ(t.At(), Step::Done);
  EXPECT_FALSE(Stored<Orvik::Cref::CrefBOOL>("tutorial"));
  EXPECT_TRUE(t.InputOn());
  t.run.Seconds(0.5f);
  EXPECT_TRUE(t.run.TableGears().empty());
  EXPECT_TRUE(ValueOf<Orvik::Cref::CrefBOOL>("canAdd").Value()) << "the next refill can be bought";
}

// The hand's routines by their timer: k frames of 1/60 s after the step began.
TEST(TutorialPlay, TheHandsHoldSlideAndPressFollowTheirTimers) {
  struct Row {
    int frames;
    float fraction;  // of the way from start to target, within a frame and a half; -1: at the start
    const char* caption;
    bool pressing;
  };
  const Row drag[] = {
      {6, -1, " ", false},     {10, -1, " ", false}, {30, 0.5f, " ", false},
      {45, 0.75f, " ", false}, {60, 1, " ", false},  {63, -1, "DRAG", true},
  };
  const Row merge[] = {
      // The caption is the drag hand's until the first press.
      {6, 0.1f, "DRAG", false},
      {30, 0.5f, "DRAG", false},
      {60, 1, "DRAG", false},
      {64, 0.02f, "DRAG to merge", true},
  };
  engine::ScratchFolder data;
  TutorialRun t(data.Path());
  t.run.Seconds(0.5f);
  const auto check = [&t](const Row* rows, std::size_t n, glm::vec3 start, glm::vec3 target) {
    int frame = 0;
    for (std::size_t r = 0; r < n; ++r) {
      const Row& row = rows[r];
      SCOPED_TRACE(row.frames);
      t.run.Frames(row.frames - frame);
      frame = row.frames;
      const UI_TutorialTouchIndicator* hand = t.Tutorial()->activeHand.Get();
      ASSERT_NE(hand, nullptr);
      const glm::vec3 at = hand->Object().Position();
      const float tolerance = 1.5f / 60 * glm::distance(start, target) + 1e-4f;
      if (row.fraction < 0) {
        EXPECT_LT(glm::distance(at, start), 1e-4f);
      } else {
        EXPECT_LT(glm::distance(at, glm::mix(start, target, row.fraction)), tolerance);
      }
      EXPECT_EQ(hand->CaptionText()->GetText(), row.caption);
      EXPECT_EQ(hand->animator->Playing() == "pressOnce", row.pressing);
    }
  };
  t.TapAddCard();
  const float height = t.Tutorial()->canvasObject->Position().y;
  const auto over = [&](int id, glm::vec3 shift) {
    const glm::vec3 p = t.run.P(id)->Object().Position();
    return glm::vec3(p.x, height, p.z) + shift;
  };
  check(drag, std::size(drag), over(100, {}), over(7, {0, 0, -0.5f}));

  t.run.Seconds(0.5f);
  for (int i = 0; i < 3; ++i) t.PlaceGear(i);
  ASSERT_EQ(t.At(), Step::Merge);
  // The merge hand began at the last placement: start again from a fresh one.
  t.Tutorial()->HandOnObjectDrag(3);
  const glm::vec3 shift(1.0f / 3, 0, -0.5f);
  check(merge, std::size(merge), over(7, shift), over(11, shift));
}

}  // namespace

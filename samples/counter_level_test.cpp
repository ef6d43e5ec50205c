/*
 * Drives a counter level in a real scene with simulated taps and keys, then checks score, money,
 * events and camera. Each test builds its own CounterScene, whose constructor wires the values,
 * subscribes the counters and steps the scene once, so no state passes between tests. The change
 * counters show how often a value was announced, not just where it ended.
 */
#include "samples/counter_level.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "engine/camera.h"
#include "engine/scene.h"
#include "samples/samples_test_rig.h"

namespace Orvik::Samples {
namespace {

using Orvik::Cref::CrefEvent;

// A counter level with values of its own and a camera turned away from the axes.
struct CounterScene {
  engine::Scene scene;
  Orvik::Cref::CrefINT score{"score", 0};
  Orvik::Cref::CrefULONG money{"money", 0};
  CrefEvent reveal{"reveal"}, win{"win"}, lose{"lose"}, end{"end"};
  // Members are initialised in declaration order, so scene must stay above this line, which
  // creates an object in it.
  engine::SceneObject& eye = scene.CreateObject("Camera");
  CounterLevel* level = nullptr;
  int wins = 0, reveals = 0, scoreChanges = 0, moneyChanges = 0;

  CounterScene() {
    eye.SetPosition({1, 2, 3});
    // Pitch and yaw together give Forward() several non-zero parts, so a step along a fixed axis
    // would fail the camera test.
    eye.SetLocalEulerDegrees({20, 35, 0});
    eye.AddComponent<engine::Camera>();
    level = &scene.CreateObject("Level").AddComponent<CounterLevel>();
    level->playerInlevelScore = &score;
    level->playerMoney = &money;
    level->revealLeadderBoard = &reveal;
    level->WinGameEvent = &win;
    level->LoseGameEvent = &lose;
    level->EndLevelEvent = &end;
    Count(win, wins);
    Count(reveal, reveals);
    Count(score, scoreChanges);
    Count(money, moneyChanges);
    scene.Step(1);
  }
  // The subscriber keeps a reference to count after this returns, so count has to live as long as
  // the fixture, as its own members do.
  void Count(Orvik::Cref::CrefBase& value, int& count) {
    value.AddEvent(Orvik::Cref::CrefSubscriber::Make(this, 0, [&count] { ++count; }));
  }
  void Press(const std::vector<int>& held = {}) { samples_test::Tap(scene, {10, 10}, held); }
  void Key(int key) { samples_test::PressKey(scene, key); }
};

TEST(CounterLevel, FivePressesScoreThreeHundredEachThenWinOnceAndStop) {
  CounterScene s;
  for (int i = 1; i <= CounterLevel::kPressesToWin; ++i) {
    EXPECT_EQ(s.wins, 0) << "before press " << i;
    s.Press();
    EXPECT_EQ(s.level->counter, i);
    EXPECT_EQ(s.score.Value(), 300 * i);
    EXPECT_EQ(s.scoreChanges, i);
  }
  EXPECT_EQ(s.wins, 1);
  EXPECT_FALSE(s.level->Enabled());
  EXPECT_EQ(s.money.Value(), 0u);
  EXPECT_EQ(s.moneyChanges, 0) << "a press without a modifier leaves the money alone";

  // The win has disabled the level. Were it still running, this tap would add 10000 money and a
  // sixth press, and R would raise the reveal event.
  s.Press({engine::keys::LeftAlt});
  s.Key('r');
  EXPECT_EQ(s.level->counter, 5);
  EXPECT_EQ(s.score.Value(), 1500);
  EXPECT_EQ(s.money.Value(), 0u);
  EXPECT_EQ(s.wins, 1);
  EXPECT_EQ(s.reveals, 0);
}

TEST(CounterLevel, ModifierKeysAddMoneyShiftFirstThenCtrlThenAlt) {
  constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::vector<int> held;
    std::uint64_t start, money;
  };
  using namespace engine::keys;
  // Ctrl with Alt from 5 gives 5 + 999 = 1004. The letter 'a' is no modifier, so 7 stays 7.
  const Case cases[] = {
      {{LeftShift}, 0, 100},          {{LeftCtrl}, 0, 999},
      {{LeftAlt}, 0, 10000},          {{LeftShift, LeftCtrl, LeftAlt}, 0, 100},
      {{LeftCtrl, LeftAlt}, 5, 1004}, {{'a'}, 7, 7},
      {{LeftAlt}, kTop - 50, kTop},  // held for the run, the sum stops at the top
  };
  for (const Case& c : cases) {
    CounterScene s;
    s.money.SetValue(c.start);
    // Setting the start value may count as a change itself, so the count restarts before the
    // press.
    s.moneyChanges = 0;
    s.Press(c.held);
    EXPECT_EQ(s.money.Value(), c.money) << "from " << c.start;
    EXPECT_EQ(s.moneyChanges, c.money != c.start ? 1 : 0);
    EXPECT_EQ(s.score.Value(), 300);
  }
}

TEST(CounterLevel, RRevealsAndSStepsTheCameraBackAlongItsForward) {
  CounterScene s;
  const glm::vec3 start = s.eye.Position();
  const glm::vec3 forward = s.eye.Forward();
  s.Key('r');
  EXPECT_EQ(s.reveals, 1);
  EXPECT_EQ(s.level->counter, 0);
  s.Key('s');
  s.Key('s');
  // Two S presses move the eye by two forward vectors; the small tolerance allows for float
  // rounding.
  EXPECT_NEAR(glm::distance(s.eye.Position(), start - 2.0f * forward), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(s.eye.Forward(), forward), 1.0f, 1e-6f) << "the camera keeps its heading";
  EXPECT_EQ(s.reveals, 1);
}

TEST(CounterLevel, TheLevelScoreStopsAtTheTopInsteadOfWrapping) {
  CounterScene s;
  // Adding 300 from here would pass the maximum by 200.
  s.score.SetValue(std::numeric_limits<std::int32_t>::max() - 100);
  s.Press();
  EXPECT_EQ(s.score.Value(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace Orvik::Samples

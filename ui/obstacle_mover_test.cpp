#include "ui/obstacle_mover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/scene.h"

namespace Orvik::Genericsystems {
namespace {

// A at the origin, B six units along +x and turned a quarter round y; default timing: start after
// 1 s, stay 3 s at each end, move in 1 s.
struct MoverScene {
  engine::Scene scene;
  engine::SceneObject& a = scene.CreateObject("A");
  engine::SceneObject& b = scene.CreateObject("B");
  engine::SceneObject& obstacle = scene.CreateObject("Obstacle");
  ObstacleMover* mover = nullptr;
  // The first frame ends at 1/60 s and schedules the start a second later.
  static constexpr float kStart = 1 + 1.0f / 60;

  explicit MoverScene(bool shake = true) {
    b.SetPosition({6, 0, 0});
    b.SetLocalEulerDegrees({0, 90, 0});
    engine::Scene::BuildScope scope(scene);
    mover = &scene.CreateObject("Mover").AddComponent<ObstacleMover>();
    mover->MovingObstacle = obstacle.Self();
    mover->PointA = a.Self();
    mover->PointB = b.Self();
    mover->ShakeBeforeMove = shake;
  }
  float X() const { return obstacle.Position().x; }
  float OffLine() const { return glm::length(glm::vec2(obstacle.Position().y, obstacle.Position().z)); }
  float TurnFromA() const { return glm::degrees(glm::angle(obstacle.Rotation())); }
};

TEST(ObstacleMover, ShuttlesBetweenThePointsOnTheSceneClock) {
  // x is 6 per second of motion; one frame moves it 0.1, so frame rounding stays within 0.15.
  struct Case {
    float time;
    float x;
    float turn;  // degrees from A's rotation
  };
  const float t0 = MoverScene::kStart;
  const Case cases[] = {
      {0.5f, 0, 0},                // before the start delay
      {2.5f, 0, 0},                // staying at A, before the shake
      {t0 + 3.5f, 3, 45},          // half way to B
      {t0 + 5, 6, 90},             // staying at B
      {t0 + 7.5f, 3, 45},          // half way back
      {t0 + 9, 0, 0},              // at A again
      {t0 + 11.25f, 1.5f, 22.5f},  // the second cycle, a quarter of the way
  };
  MoverScene s;
  float now = 0;
  for (const Case& c : cases) {
    s.scene.StepSeconds(c.time - now);
    now = c.time;
    EXPECT_NEAR(s.X(), c.x, 0.15f) << "at " << c.time << " s";
    EXPECT_NEAR(s.OffLine(), 0, 1e-5f) << "at " << c.time << " s";
    EXPECT_NEAR(s.TurnFromA(), c.turn, 2.5f) << "at " << c.time << " s";
  }
}

// Steps to `from`, then frame by frame to `until`: the largest distance from the point and turn
// from its rotation.
struct StayTrace {
  float farthest = 0, mostTurn = 0;
};
StayTrace TraceStay(MoverScene& s, float from, float until, float pointX, float pointTurn) {
  StayTrace t;
  s.scene.StepSeconds(from - s.scene.GetClock().time);
  while (s.scene.GetClock().time < until) {
    s.scene.Step(1);
    EXPECT_NEAR(s.OffLine(), 0, 1e-5f);
    EXPECT_GE(s.X() - pointX, -1e-5f) << "the shake runs along A to B";
    t.farthest = std::max(t.farthest, std::abs(s.X() - pointX));
    t.mostTurn = std::max(t.mostTurn, std::abs(s.TurnFromA() - pointTurn));
  }
  return t;
}

TEST(ObstacleMover, ShakesDuringTheLastQuarterSecondOfEachStayOnlyWhenAsked) {
  const float t0 = MoverScene::kStart;
  {
    MoverScene s;
    // Before the shake window the obstacle sits still.
    const StayTrace calm = TraceStay(s, 0, t0 + 2.7f, 0, 0);
    EXPECT_EQ(calm.farthest, 0);
    EXPECT_EQ(calm.mostTurn, 0);
    const StayTrace shaking = TraceStay(s, t0 + 2.76f, t0 + 2.99f, 0, 0);
    EXPECT_GT(shaking.farthest, 0.03f);
    EXPECT_LE(shaking.farthest, 0.1f + 1e-5f) << "ShakeAmount";
    EXPECT_GT(shaking.mostTurn, 0.1f);
    EXPECT_LE(shaking.mostTurn, 0.9f + 0.01f) << "1% of the quarter turn";
    const StayTrace atB = TraceStay(s, t0 + 6.76f, t0 + 6.99f, 6, 90);
    EXPECT_GT(atB.farthest, 0.03f);
    EXPECT_LE(atB.farthest, 0.1f + 1e-5f);
  }
  {
    MoverScene s(false);
    // A shake would move it by 0.03 or more; the last frame may just have begun the move.
    const StayTrace atA = TraceStay(s, 0, t0 + 2.99f, 0, 0);
    EXPECT_LT(atA.farthest, 1e-4f);
    EXPECT_LT(atA.mostTurn, 1e-3f);
    const StayTrace atB = TraceStay(s, t0 + 4.05f, t0 + 6.99f, 6, 90);
    EXPECT_LT(atB.farthest, 1e-4f);
    EXPECT_LT(atB.mostTurn, 1e-3f);
    s.scene.StepSeconds(t0 + 7.5f - static_cast<float>(s.scene.GetClock().time));
    EXPECT_NEAR(s.X(), 3, 0.15f) << "the way back keeps its time";
  }
}

}  // namespace
}  // namespace Orvik::Genericsystems

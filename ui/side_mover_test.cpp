/*
 * Drives a SideMover through simulated pointer input, one scene step per event, and checks where
 * its model ends up. MoverScene builds the scene and turns presses, moves and releases into queued
 * events followed by a step, so each test reads as a short gesture. The tests cover scaling and
 * clamping, pausing in the middle of a drag, and a scene with no camera to give a width.
 */
#include "ui/side_mover.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Genericsystems::Control {
namespace {

// A 1000-pixel-wide screen and a model at x = 0.
struct MoverScene {
  engine::Scene scene;
  engine::SceneObject& model = scene.CreateObject("model");
  SideMover* mover = nullptr;

  // Without the camera the mover has no source for the screen width.
  explicit MoverScene(bool withCamera = true) {
    if (withCamera) scene.CreateObject("Camera").AddComponent<engine::Camera>().viewport = {1000, 600};
    engine::Scene::BuildScope scope(scene);
    mover = &scene.CreateObject("mover").AddComponent<SideMover>();
    mover->model = model.Self();
  }
  void Press(float x) {
    scene.GetInput().QueuePointerDown({x, 300});
    scene.Step(1);
  }
  void Drag(float x) {
    scene.GetInput().QueuePointerMove({x, 300});
    scene.Step(1);
  }
  void Release(float x) {
    scene.GetInput().QueuePointerUp({x, 300});
    scene.Step(1);
  }
  float X() const { return model.LocalPosition().x; }
};

TEST(SideMover, FollowsTheDragScaledByScreenWidthAndStaysOnTheRoad) {
  struct Case {
    float speed;
    float modelStart;
    float press, drag;
    float x;
  };
  // Expected x is start + (drag - press) / 1000 x 2 x speed x 3, clamped to [-3, 3]. The last case
  // gives 1 + (-0.25 x 2 x 0.5 x 3) = 0.25.
  const Case cases[] = {
      {1, 0, 500, 500, 0},  {1, 0, 500, 750, 1.5f},     {1, 0, 500, 250, -1.5f}, {1, 0, 500, 600, 0.6f},
      {1, 0, 500, 1000, 3}, {1, 0, 500, 2000, 3},       {1, 0, 500, -5000, -3},  {1, -3, 0, 1000, 3},
      {2, 0, 500, 750, 3},  {0.5f, 1, 500, 250, 0.25f},
  };
  for (const Case& c : cases) {
    MoverScene s;
    s.mover->speed = c.speed;
    s.model.SetLocalPosition({c.modelStart, 7, 8});
    s.Press(c.press);
    s.Drag(c.drag);
    EXPECT_NEAR(s.X(), c.x, 1e-5f) << "speed " << c.speed << " from " << c.press << " to " << c.drag;
    EXPECT_EQ(s.model.LocalPosition().y, 7);
    EXPECT_EQ(s.model.LocalPosition().z, 8);
    s.Release(c.drag);
    s.Drag(0);  // not held: nothing moves
    EXPECT_NEAR(s.X(), c.x, 1e-5f);
  }
}

TEST(SideMover, DisabledItStaysAndEnabledItStartsFromWhereThingsAre) {
  MoverScene s;
  s.Press(500);
  s.mover->DisableMovement();
  s.Drag(900);
  EXPECT_EQ(s.X(), 0);
  s.mover->EnableMovement();  // pointer at 900, model at 0
  // The drag counts from 900, so -250 / 1000 x 6 = -1.5. Counted from the press at 500 it would be
  // +0.9.
  s.Drag(650);
  EXPECT_NEAR(s.X(), -1.5f, 1e-5f);
}

TEST(SideMover, WithoutAScreenWidthTheModelStaysAndOneLineSaysWhy) {
  MoverScene s(false);
  engine::LogCapture log;
  s.Press(500);
  s.Drag(900);
  s.Drag(100);
  EXPECT_EQ(s.X(), 0);
  // Three steps ran without a width, yet the message is logged once.
  EXPECT_EQ(log.Count("no screen width"), 1) << log.Text();
}

}  // namespace
}  // namespace Orvik::Genericsystems::Control

/*
 * Drives the tap speed-up with fixed frame times and checks its gain, cap, hold and fall, first by
 * direct taps and then through the auto-click of InputHandler. SpeedScene supplies a resting speed
 * of 30 and counts the hint signals.
 */
#include "board/rotation_speed_handler.h"

#include <gtest/gtest.h>

#include "board/input_handler.h"
#include "engine/scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Member order matters: the speed value outlives the scene whose handler points to it, and the
// subscription, declared last, ends first.
struct SpeedScene {
  Orvik::Cref::CrefFLOAT speed{"boardSpeed", 30};
  engine::Scene scene;
  RotationSpeedHandler* handler = nullptr;
  int hintsHidden = 0;
  engine::ScopedSubscription hints;

  SpeedScene() {
    {
      // The speed is assigned inside the scope so that OnCreate finds it and takes 30 as the
      // resting speed.
      engine::Scene::BuildScope scope(scene);
      handler = &scene.CreateObject("Speed").AddComponent<RotationSpeedHandler>();
      handler->speed = &speed;
    }
    hints = handler->hideTapHint.ConnectScoped([this] { ++hintsHidden; });
    scene.Step(1, kFrame);
  }
  void Tap() {
    scene.Step(1, kFrame);  // the tap's frame: its delta time is what a tap adds
    handler->IncreaseSpeed();
  }
};

TEST(RotationSpeedHandler, ATapAddsAFramesShareOfOneHundredFiftyUpToFourTimesTheRestingSpeed) {
  SpeedScene s;
  s.Tap();
  EXPECT_FLOAT_EQ(s.speed.Value(), 32.5f) << "150 x 1/60";
  EXPECT_EQ(s.hintsHidden, 1);
  // From 32.5 the top is reached after (120 - 32.5) / 2.5 = 35 taps; the rest are capped.
  for (int i = 0; i < 100; ++i) s.Tap();
  EXPECT_FLOAT_EQ(s.speed.Value(), 120) << "four times 30";
  s.Tap();
  EXPECT_FLOAT_EQ(s.speed.Value(), 120);
  EXPECT_EQ(s.hintsHidden, 102) << "a tap at the top still hides the hint";
  EXPECT_FLOAT_EQ(s.handler->MaxSpeed(), 120);
}

TEST(RotationSpeedHandler, TheSpeedHoldsHalfASecondThenFallsTwentyFivePerSecondToRest) {
  SpeedScene s;
  for (int i = 0; i < 24; ++i) s.Tap();  // 30 + 24 x 2.5 = 90
  ASSERT_NEAR(s.speed.Value(), 90, 1e-3f);
  s.scene.Step(29, kFrame);
  EXPECT_NEAR(s.speed.Value(), 90, 1e-3f) << "still raised just before half a second";
  // One frame of falling is 25 / 60 = 0.42, so 60 and 61 frames each lie 0.21 from the middle
  // value, within the tolerance.
  s.scene.Step(61, kFrame);
  // 60 or 61 frames of falling, as the half second rounds in float.
  EXPECT_NEAR(s.speed.Value(), 90 - 25 * 60.5f / 60, 0.22f) << "falling 25 per second";
  s.scene.StepSeconds(10, kFrame);
  EXPECT_EQ(s.speed.Value(), 30) << "never below the resting speed";
  s.scene.StepSeconds(1, kFrame);
  EXPECT_EQ(s.speed.Value(), 30);
}

TEST(RotationSpeedHandler, AutoClickSpeedsUpEveryFrameEvenWithInputOffForSeventyFiveSeconds) {
  SpeedScene s;
  auto& input = s.scene.CreateObject("Input").AddComponent<InputHandler>();
  input.rotationSpeedHandler = engine::Handle<RotationSpeedHandler>(s.handler);
  input.Disable();
  s.scene.Step(1, kFrame);
  (void)input.EnableAutoClick(75);
  // The tolerance of 3 allows for one frame more or less, worth 2.5.
  s.scene.StepSeconds(0.2f, kFrame);
  EXPECT_NEAR(s.speed.Value(), 30 + 150 * 0.2f, 3) << "150 per second";
  s.scene.StepSeconds(50, 0.1f);
  EXPECT_TRUE(input.autoClick);
  (void)input.EnableAutoClick(75);  // a second grant 50 s into the first
  // The first grant would run out about 25 s into this stretch. The second ends 75 s after its own
  // start, between the checks at 74.8 and 75.2 s.
  s.scene.StepSeconds(74.8f, 0.1f);
  EXPECT_TRUE(input.autoClick) << "the first grant's end no longer counts";
  s.scene.StepSeconds(0.4f, 0.1f);
  EXPECT_FALSE(input.autoClick);
  // Falling from the top of 120 takes 0.5 + 90 / 25 = 4.1 s, so ten seconds are ample.
  s.scene.StepSeconds(10, 0.1f);
  EXPECT_EQ(s.speed.Value(), 30);
}

}  // namespace

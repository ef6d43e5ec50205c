/*
 * Runs a controller through playing, replacing, an unknown name and its own destruction, on a rig
 * of two objects stepped by a fixed time.
 */
#include "engine/animation_controller.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

namespace engine {
namespace {

// A power of two, so the step is exact in binary and 0.125 s is exactly 8 steps.
constexpr float kDt = 1.0f / 64.0f;

// A hand with a press (a punch of its scale) and a looping double tap (its picture bobbing).
struct HandRig {
  Scene scene;
  SceneObject& hand = scene.CreateObject("Hand");
  SceneObject& picture = scene.CreateObject("Picture", &hand);
  AnimationController& animator = hand.AddComponent<AnimationController>();

  HandRig() {
    Tween press;
    press.property = TweenProperty::LocalScale;
    press.motion = TweenMotion::Punch;
    press.to = {0.2f, 0.2f, 0.2f, 0};
    press.duration = 0.5f;
    animator.AddTrigger("pressOnce", {{press}});
    Tween tap;
    tap.object = picture.Self();
    tap.property = TweenProperty::LocalPosition;
    tap.to = {0, -20, 0, 0};
    tap.duration = 0.25f;
    tap.loops = -1;
    tap.loopMode = LoopMode::Yoyo;
    animator.AddTrigger("taptap", {{tap}});
  }
  // Rounds to the nearest whole step: 0.1 s is 6.4 steps and runs as 6, while 10.125 s is 648.
  void Run(float seconds) { scene.Step(static_cast<int>(seconds * 64.0f + 0.5f), kDt); }
};

TEST(AnimationController, TriggersPlayTheirClipsAndAReplacedClipLeavesNoTrace) {
  HandRig rig;
  EXPECT_TRUE(rig.animator.SetTrigger("pressOnce"));
  EXPECT_EQ(rig.animator.Playing(), "pressOnce");
  rig.Run(0.125f);
  EXPECT_NE(rig.hand.LocalScale(), glm::vec3(1)) << "the press moves the hand itself";
  // With the 0.125 s before, 0.625 s have passed, beyond the press's 0.5 s.
  rig.Run(0.5f);
  EXPECT_EQ(rig.animator.Playing(), "") << "a press plays once";
  EXPECT_EQ(rig.hand.LocalScale(), glm::vec3(1));

  EXPECT_TRUE(rig.animator.SetTrigger("taptap"));
  // Forty legs of 0.25 s take 10 s and bring the picture back to its start. The extra 0.125 s puts
  // it about halfway out again, so the check on y below does not fall on a turning point at 0.
  rig.Run(10.125f);
  EXPECT_EQ(rig.animator.Playing(), "taptap") << "the tapping loops";
  EXPECT_LT(rig.picture.LocalPosition().y, 0);
  EXPECT_EQ(rig.hand.LocalScale(), glm::vec3(1));

  EXPECT_TRUE(rig.animator.SetTrigger("pressOnce"));
  EXPECT_EQ(rig.picture.LocalPosition(), glm::vec3(0)) << "the stopped tap puts the picture back";
  rig.Run(1);
  EXPECT_EQ(rig.picture.LocalPosition(), glm::vec3(0)) << "and it stays stopped";
}

TEST(AnimationController, AnUnknownTriggerIsReportedAndTheClipPlaysOn) {
  HandRig rig;
  rig.animator.SetTrigger("taptap");
  LogCapture log;
  EXPECT_FALSE(rig.animator.SetTrigger("wave"));
  EXPECT_TRUE(log.Contains("no trigger \"wave\""));
  EXPECT_EQ(rig.animator.Playing(), "taptap");
}

TEST(AnimationController, TheClipsEndWithTheController) {
  HandRig rig;
  rig.animator.SetTrigger("taptap");
  rig.Run(0.1f);
  // Shows that the loop is live, so the zero below comes from the destruction.
  ASSERT_EQ(rig.scene.Tweens().Count(), 1u);
  // Only the controller goes. The picture the tween moves is still there, so it is the link to the
  // controller that ends the tween.
  rig.scene.Destroy(rig.animator);
  rig.Run(0.1f);
  EXPECT_EQ(rig.scene.Tweens().Count(), 0u);
}

}  // namespace
}  // namespace engine

/*
 * Drives the tween runner through a real scene: a test starts tweens on objects or on component
 * values, steps the scene in fixed frames and compares what the tweens wrote. Halfway values are
 * checked within a tolerance that allows for float rounding, while end values are mostly compared
 * exactly, because a finished tween must land on its target and not merely near it. Counters and
 * lists filled by the callbacks show which completions ran and in what order. Later tests cover
 * kills, destroyed targets and callbacks that start or kill tweens while the runner walks.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

namespace engine {
namespace {

// Frames of 1/64 s add up exactly, so times like 0.5 s land on a frame.
constexpr float kDt = 1.0f / 64.0f;

class TweenTest : public ::testing::Test {
 protected:
  // Adding a half before the cast rounds to the nearest frame: 0.125 s gives 8.5, cut to 8 frames.
  void Run(float seconds) { scene.Step(static_cast<int>(seconds * 64.0f + 0.5f), kDt); }
  // Must stay declared before tweens and box: members are initialised in this order, and both of
  // those come from the scene.
  Scene scene;
  TweenRunner& tweens = scene.Tweens();
  SceneObject& box = scene.CreateObject("box");
};

// A component that owns a float and a colour, as the interface's group opacity and labels will.
struct Fader : Component {
  float opacity = 1;
  glm::vec4 colour{1, 0.5f, 0.25f, 1};
};

TEST_F(TweenTest, EachPropertyReachesItsTargetAlongItsCurve) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetLocalPosition({100, 0, 0});
  SceneObject& child = scene.CreateObject("child", &parent);
  SceneObject& big = scene.CreateObject("big");
  Fader& fader = box.AddComponent<Fader>();
  // The callbacks hold references into the component, so they are valid only as long as the fader
  // exists.
  auto get = [&] { return fader.opacity; };
  auto set = [&](float v) { fader.opacity = v; };
  auto getColour = [&] { return fader.colour; };
  auto setColour = [&](glm::vec4 c) { fader.colour = c; };

  // The child starts at world x 100 through its parent, so the halfway point is world 105, which
  // is 5 in the parent's space.
  tweens.TweenPosition(child, {110, 0, 0}, 1).Ease(Easing::Linear);
  // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, so y is 4 * 0.75 = 3.
  tweens.TweenLocalPosition(box, {0, 4, 0}, 1);  // OutQuad unless told otherwise
  // InQuad gives 0.5 * 0.5 = 0.25 at half time, and the scale starts at 1: 1 + 2 * 0.25 = 1.5.
  tweens.TweenScale(big, 3.0f, 1).Ease("InQuad");
  tweens.TweenFloat(fader.RawHandle(), get, set, 0, 1).Ease(Easing::Linear);
  tweens.TweenColor(fader.RawHandle(), getColour, setColour, {0, 0.5f, 0.25f, 0}, 1).Ease(Easing::Linear);
  EXPECT_EQ(tweens.Count(), 5u);

  Run(0.5f);
  EXPECT_NEAR(child.Position().x, 105, 1e-4);
  EXPECT_NEAR(child.LocalPosition().x, 5, 1e-4);  // a world move, written in the parent's space
  EXPECT_NEAR(box.LocalPosition().y, 3, 1e-5);
  EXPECT_NEAR(big.LocalScale().x, 1.5f, 1e-5);
  EXPECT_NEAR(fader.opacity, 0.5f, 1e-5);
  EXPECT_NEAR(fader.colour.r, 0.5f, 1e-5);
  // Green starts at its target value, so blending must leave it where it is.
  EXPECT_NEAR(fader.colour.g, 0.5f, 1e-6);

  Run(0.5f);
  EXPECT_EQ(child.Position(), glm::vec3(110, 0, 0));
  EXPECT_EQ(box.LocalPosition(), glm::vec3(0, 4, 0));
  EXPECT_EQ(big.LocalScale(), glm::vec3(3));
  EXPECT_EQ(fader.opacity, 0.0f);
  EXPECT_EQ(fader.colour, glm::vec4(0, 0.5f, 0.25f, 0));
  // Finished tweens leave the count in the very frame in which they land.
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, RotationsSlerpOrTurnAngleByAngle) {
  SceneObject& other = scene.CreateObject("other");
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  tweens.TweenLocalRotation(box, quarter, 1).Ease(Easing::Linear);
  // Euler blending turns the long way round past 180 degrees, which a slerp never does.
  tweens.TweenLocalEuler(other, {0, 0, 270}, 1).Ease(Easing::Linear);
  Run(0.5f);
  EXPECT_NEAR(glm::degrees(glm::angle(box.LocalRotation())), 45, 1e-3);
  // Halfway to 270 is 135 when the angle itself is blended. A slerp would take the 90 degree turn
  // the other way and stand at -45.
  EXPECT_NEAR(other.LocalEulerDegrees().z, 135, 1e-3);
  Run(0.5f);
  EXPECT_NEAR(glm::dot(box.LocalRotation(), quarter), 1, 1e-6);
  const glm::quat expected(glm::radians(glm::vec3(0, 0, 270)));
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts.
  EXPECT_NEAR(std::abs(glm::dot(other.LocalRotation(), expected)), 1, 1e-6);
}

// Two tweens share one position and two share one colour. Each must write its own component alone,
// or it would undo the other's work in the same frame.
TEST_F(TweenTest, AxisAndAlphaTweensLeaveTheOtherComponentsToOthers) {
  Fader& fader = box.AddComponent<Fader>();
  tweens.TweenPositionAxis(box, 1, 2, 1).Ease(Easing::Linear);
  tweens.TweenLocalPositionAxis(box, 2, 0.5f, 1).Ease(Easing::Linear);
  // The target's green and blue are 0 on purpose: the mask keeps them from being written, so they
  // still hold 0.5 and 0.25 at the end.
  tweens
      .TweenColor(
          fader.RawHandle(), [&] { return fader.colour; }, [&](glm::vec4 c) { fader.colour = c; }, {0, 0, 0, 1}, 1)
      .Ease(Easing::Linear)
      .Axes(kAxisX);
  tweens
      .TweenAlpha(
          fader.RawHandle(), [&] { return fader.colour; }, [&](glm::vec4 c) { fader.colour = c; }, 0, 1)
      .Ease(Easing::Linear);
  Run(0.5f);
  EXPECT_NEAR(box.Position().y, 1, 1e-5);
  EXPECT_NEAR(box.Position().z, 0.25f, 1e-5);
  EXPECT_NEAR(fader.colour.r, 0.5f, 1e-5);
  EXPECT_NEAR(fader.colour.a, 0.5f, 1e-5);
  Run(0.5f);
  EXPECT_EQ(box.Position(), glm::vec3(0, 2, 0.5f));
  EXPECT_EQ(fader.colour, glm::vec4(0, 0.5f, 0.25f, 0));
}

TEST_F(TweenTest, DelayHoldsTheValueAndTakesTheStartWhenItEnds) {
  int done = 0;
  tweens.TweenLocalPosition(box, {10, 0, 0}, 1).Ease(Easing::Linear).Delay(0.5f).Then([&] { ++done; });
  Run(0.25f);
  EXPECT_EQ(box.LocalPosition().x, 0);
  box.SetLocalPosition({4, 0, 0});  // moved while the tween waits: it starts from here
  Run(0.25f);
  // The delay has just run out and no play time has passed, so the value is still the start.
  EXPECT_EQ(box.LocalPosition().x, 4);
  Run(0.5f);
  // Half of the way from 4 to 10. A start taken when the tween was created would give 5.
  EXPECT_NEAR(box.LocalPosition().x, 7, 1e-5);
  Run(0.5f);
  EXPECT_EQ(box.LocalPosition().x, 10);
  EXPECT_EQ(done, 1);
}

// The way back runs the same curve in reverse instead of easing afresh. A quarter into the second
// play the curve stands at 0.75, so x is 10 * 0.5625 = 5.625; easing afresh from 10 would give
// 9.375.
TEST_F(TweenTest, YoyoRunsBackOnEverySecondPlay) {
  int done = 0;
  tweens.TweenLocalPosition(box, {10, 0, 0}, 1).Ease(Easing::InQuad).Loop(2, LoopMode::Yoyo).Then([&] { ++done; });
  struct Sample {
    // A step to run before the check, not a time since the start: the four steps reach 0.5, 1,
    // 1.25 and 1.5 s.
    float at, x;
  };
  for (const Sample s : {Sample{0.5f, 2.5f}, Sample{0.5f, 10}, Sample{0.25f, 5.625f}, Sample{0.25f, 2.5f}}) {
    Run(s.at);
    EXPECT_NEAR(box.LocalPosition().x, s.x, 1e-4) << "at " << scene.GetClock().time;
  }
  // The completion belongs to the whole loop, so the end of the first play at 1 s must not run it.
  EXPECT_EQ(done, 0);
  Run(0.5f);
  EXPECT_EQ(box.LocalPosition().x, 0);  // an even number of yoyo plays ends where it began
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, EndlessYoyoKeepsItsPhaseAndRestartLoopsJumpBack) {
  SceneObject& other = scene.CreateObject("other");
  const TweenHandle endless =
      tweens.TweenLocalPosition(box, {10, 0, 0}, 0.5f).Ease(Easing::Linear).Loop(-1, LoopMode::Yoyo);
  int done = 0;
  tweens.TweenLocalPosition(other, {10, 0, 0}, 1).Ease(Easing::Linear).Loop(3).Then([&] { ++done; });
  Run(1.25f);
  EXPECT_NEAR(other.LocalPosition().x, 2.5f, 1e-4);  // the second play, restarted from 0
  // 1.25 s is two and a half plays of 0.5 s. The third play runs forward again and is half done.
  EXPECT_NEAR(box.LocalPosition().x, 5, 1e-4);
  Run(1.75f);
  EXPECT_EQ(other.LocalPosition().x, 10);
  EXPECT_EQ(done, 1);
  // 103.25 / 0.5 = 206.5, counting plays from 0, so an even number means forward. After this many
  // plays the phase must not have drifted, which is why the tolerance stays small.
  Run(100.25f);  // 103.25 s: play 206 (forward) half done
  EXPECT_NEAR(box.LocalPosition().x, 5, 1e-3);
  Run(0.125f);
  EXPECT_NEAR(box.LocalPosition().x, 7.5f, 1e-3);
  Run(0.5f);  // play 207 runs back
  EXPECT_NEAR(box.LocalPosition().x, 2.5f, 1e-3);
  EXPECT_TRUE(tweens.IsActive(endless));
}

// Kills go by the handle a tween was started with. The fader sits on the other object, yet killing
// by the fader's handle ends only the fade and leaves that object's move running.
TEST_F(TweenTest, KillByTargetWithAndWithoutComplete) {
  SceneObject& other = scene.CreateObject("other");
  Fader& fader = other.AddComponent<Fader>();
  std::vector<std::string> done;
  tweens.TweenLocalPosition(box, {10, 0, 0}, 1).Ease(Easing::Linear).Then([&] { done.push_back("move"); });
  tweens.TweenScale(box, 2.0f, 1).Ease(Easing::Linear).Then([&] { done.push_back("scale"); });
  tweens.TweenLocalPosition(other, {0, 10, 0}, 1).Ease(Easing::Linear).Then([&] { done.push_back("other"); });
  tweens
      .TweenFloat(
          fader.RawHandle(), [&] { return fader.opacity; }, [&](float v) { fader.opacity = v; }, 0, 1)
      .Ease(Easing::Linear)
      .Then([&] { done.push_back("fade"); });
  Run(0.5f);

  EXPECT_EQ(tweens.KillTarget(box.RawHandle()), 2);
  EXPECT_NEAR(box.LocalPosition().x, 5, 1e-5);  // left where it was
  EXPECT_EQ(tweens.KillTarget(fader.RawHandle(), true), 1);
  EXPECT_EQ(fader.opacity, 0.0f);  // jumped to its end at once
  // The two tweens on the box were killed without complete, so neither "move" nor "scale" is
  // listed.
  EXPECT_EQ(done, std::vector<std::string>{"fade"});
  // Nothing on the box is left to kill, so a second call counts 0.
  EXPECT_EQ(tweens.KillTarget(box.RawHandle()), 0);

  Run(0.5f);
  EXPECT_NEAR(box.LocalPosition().x, 5, 1e-5);
  EXPECT_EQ(other.LocalPosition().y, 10);
  EXPECT_EQ(done, (std::vector<std::string>{"fade", "other"}));
}

TEST_F(TweenTest, KillWithCompleteOfAWaitingTweenLandsOnItsEnd) {
  int done = 0;
  const TweenHandle h =
      tweens.TweenLocalPosition(box, {10, 0, 0}, 1).Delay(5).Loop(2, LoopMode::Yoyo).Then([&] { ++done; });
  // A punch ends where it began, so completing it before it has moved must leave the scale at 1.
  const TweenHandle punch = tweens.Punch(box, TweenProperty::LocalScale, {1, 1, 1}, 1).Delay(5);
  Run(0.5f);
  // Moved during the delay, so the start taken by the kill is 3 and not the 0 from when the tween
  // was created.
  box.SetLocalPosition({3, 0, 0});
  tweens.Kill(h, true);
  EXPECT_EQ(box.LocalPosition().x, 3);  // two yoyo plays end at the start, taken now
  EXPECT_EQ(done, 1);
  tweens.Kill(punch, true);
  EXPECT_EQ(box.LocalScale(), glm::vec3(1));
  EXPECT_FALSE(tweens.IsActive(h));
  tweens.Kill(h, true);  // stale: nothing happens
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  const TweenHandle first = tweens.TweenLocalPosition(box, {1, 0, 0}, 0.25f);
  Run(0.5f);
  const TweenHandle second = tweens.TweenLocalPosition(box, {2, 0, 0}, 1);
  // Both handles name the same slot, so the slot number alone cannot tell them apart. The old
  // handle must be refused for the checks below to hold.
  EXPECT_EQ(first.slot, second.slot);
  EXPECT_FALSE(tweens.IsActive(first));
  tweens.Kill(first);
  EXPECT_TRUE(tweens.IsActive(second));
  tweens.Kill(second);
  EXPECT_FALSE(tweens.IsActive(second));
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, PunchSwingsAboutTheStartAndEndsExactlyThere) {
  SceneObject& gear = scene.CreateObject("gear");
  gear.SetLocalEulerDegrees({10, 20, 30});
  const glm::quat start = gear.LocalRotation();
  box.SetLocalPosition({1, 2, 3});
  SceneObject& soft = scene.CreateObject("soft");
  int done = 0;
  tweens.Punch(gear, TweenProperty::LocalEuler, {5, 1, 5}, 1, 10, 1).Then([&] { ++done; });
  tweens.Punch(box, TweenProperty::LocalPosition, {0, 2, 0}, 1, 10, 1);
  tweens.Punch(soft, TweenProperty::LocalPosition, {0, 2, 0}, 1, 10, 0);

  float most = 0, least = 0, softLeast = 0;
  bool turned = false;
  // Stops one frame short of the full second, so the samples cover the swinging only and the 64th
  // frame can be checked alone.
  for (int f = 0; f < 63; ++f) {
    scene.Step(1, kDt);
    // Measured from the box's starting y of 2.
    const float y = box.LocalPosition().y - 2;
    most = std::max(most, y);
    least = std::min(least, y);
    softLeast = std::min(softLeast, soft.LocalPosition().y);
    // The dot product is the cosine of half the angle between the two rotations, so this limit
    // means a turn of about half a degree.
    if (std::abs(glm::dot(gear.LocalRotation(), start)) < 0.99999f) turned = true;
  }
  EXPECT_TRUE(turned);
  EXPECT_GT(most, 1.5f);  // the first swing goes most of the way towards the strength
  EXPECT_LE(most, 2.0f);
  EXPECT_LT(least, -0.5f);     // elasticity 1 swings back past the start
  EXPECT_GE(softLeast, 0.0f);  // elasticity 0 never does
  scene.Step(1, kDt);
  // Compared exactly: a rotation rebuilt from euler degrees with a small rounding error would fail
  // here.
  EXPECT_EQ(gear.LocalRotation(), start);
  EXPECT_EQ(box.LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(soft.LocalPosition(), glm::vec3(0));
  EXPECT_EQ(done, 1);
}

// The shake has to depend on the seed and the time passed, not on how many frames were stepped.
// Otherwise the same seed would give different paths at 64 and 128 frames a second.
TEST_F(TweenTest, ShakeIsTheSameForASeedAtAnyFrameRateAndEndsAtItsStart) {
  // Samples the shake at fixed times, stepping frames of the given length.
  auto trace = [](std::uint64_t seed, float frame) {
    // A scene of its own for each trace, so that no run inherits time or tweens from another.
    Scene s;
    SceneObject& o = s.CreateObject("o");
    o.SetLocalPosition({5, 5, 5});
    s.Tweens().Shake(o, TweenProperty::LocalPosition, {1, 1, 1}, 1, seed, 10);
    std::vector<glm::vec3> samples;
    // Eight samples 0.125 s apart cover the whole second, so the last one is taken when the shake
    // ends.
    for (int i = 0; i < 8; ++i) {
      s.StepSeconds(0.125f, frame);
      samples.push_back(o.LocalPosition());
    }
    return samples;
  };
  const auto a = trace(42, 1.0f / 64);
  const auto b = trace(42, 1.0f / 128);
  const auto c = trace(43, 1.0f / 64);
  // Leaves out the last sample, which is checked exactly below.
  for (std::size_t i = 0; i + 1 < a.size(); ++i) {
    EXPECT_NEAR(glm::distance(a[i], b[i]), 0, 1e-5) << i;
    // Each axis may stray by at most its strength of 1, so the distance is at most the square root
    // of 3, about 1.73.
    EXPECT_LE(glm::length(a[i] - glm::vec3(5)), std::sqrt(3.0f));
  }
  EXPECT_NE(a, c);
  EXPECT_GT(glm::distance(a[1], glm::vec3(5)), 0.01f);
  EXPECT_EQ(a.back(), glm::vec3(5, 5, 5));

  const glm::quat start = box.LocalRotation();
  tweens.Shake(box, TweenProperty::LocalRotation, {0, 30, 0}, 0.5f, 7);
  Run(0.25f);
  EXPECT_LT(std::abs(glm::dot(box.LocalRotation(), start)), 0.99999f);
  Run(0.25f);
  EXPECT_EQ(box.LocalRotation(), start);
}

TEST_F(TweenTest, JumpArcsAndLandsOnItsTarget) {
  SceneObject& parent = scene.CreateObject("parent");
  // Raises the parent so that mixing up local and world space would show: the top of the arc is
  // local y 3, which is world y 13.
  parent.SetLocalPosition({0, 10, 0});
  SceneObject& text = scene.CreateObject("text", &parent);
  text.SetLocalPosition({4, 0, 2});
  int done = 0;
  tweens.LocalJump(text, {0, 0, 0}, 3, 1, 0.5f).Ease(Easing::Linear).Then([&] { ++done; });
  // Two jumps share the second, 0.5 s each, so the tops come at 0.25 and 0.75 s and the box
  // touches down at x 4 in between.
  tweens.Jump(box, {8, 0, 0}, 1, 2, 1).Ease(Easing::Linear);
  Run(0.25f);
  EXPECT_NEAR(text.LocalPosition().x, 2, 1e-5);
  EXPECT_NEAR(text.LocalPosition().y, 3, 1e-5);  // the top of the one arc
  EXPECT_NEAR(text.LocalPosition().z, 1, 1e-5);
  EXPECT_NEAR(box.Position().x, 2, 1e-5);
  EXPECT_NEAR(box.Position().y, 1, 1e-5);  // the top of the first of two arcs
  Run(0.25f);
  EXPECT_EQ(text.LocalPosition(), glm::vec3(0));
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(box.Position().x, 4, 1e-5);
  EXPECT_NEAR(box.Position().y, 0, 1e-5);  // the landing between them
  Run(0.5f);
  EXPECT_EQ(box.Position(), glm::vec3(8, 0, 0));
}

TEST_F(TweenTest, ATweenWhoseTargetGoesEndsQuietly) {
  SceneObject& later = scene.CreateObject("later");
  SceneObject& owner = scene.CreateObject("owner");
  Fader& fader = scene.CreateObject("label").AddComponent<Fader>();
  int calls = 0;
  int writes = 0;  // counted out here: the component's memory goes at the end of its frame
  // Also checks that no step writes to the box after it has been destroyed.
  tweens.TweenLocalPosition(box, {10, 0, 0}, 1).Then([&] { ++calls; }).EachStep([&] { ASSERT_TRUE(box.IsAlive()); });
  tweens.TweenScale(later, 0.0f, 1).Then([&] { ++calls; });
  tweens
      .TweenFloat(
          fader.RawHandle(), [&] { return fader.opacity; },
          [&](float v) {
            fader.opacity = v;
            ++writes;
          },
          0, 1)
      .Then([&] { ++calls; });
  // The moved object itself lives on; only the linked owner goes, and that alone must end the
  // tween.
  tweens.TweenLocalPosition(scene.CreateObject("free"), {1, 0, 0}, 1).Link(owner.RawHandle()).Then([&] { ++calls; });
  Run(0.25f);
  EXPECT_EQ(tweens.Count(), 4u);

  scene.DestroyImmediate(box);
  scene.Destroy(later);  // at the end of the frame
  // Taken before any further frame runs, so a single write after the fader is destroyed would
  // show.
  const int before = writes;
  scene.DestroyImmediate(fader);
  scene.DestroyImmediate(owner);
  // Runs past the time at which all four would have completed, so a completion that was only late
  // would be counted too.
  Run(1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(writes, before);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, TweensStartedInsideCallbacksRunFromTheNextFrame) {
  // A press animation: down, up, then exactly 1, each part started by the one before.
  std::vector<float> ends;
  tweens.TweenScale(box, 0.9f, 0.25f).Then([&] {
    ends.push_back(box.LocalScale().x);
    tweens.TweenScale(box, 1.0f, 0.25f).Then([&] {
      ends.push_back(box.LocalScale().x);
      box.SetLocalScale(glm::vec3(1));
    });
  });
  Run(0.25f);
  EXPECT_EQ(ends, std::vector<float>{0.9f});
  // The second tween exists but has not stepped, so the scale is still exactly what the first one
  // left.
  EXPECT_EQ(box.LocalScale().x, 0.9f);  // the second part takes its first step in the next frame
  EXPECT_EQ(tweens.Count(), 1u);
  Run(0.25f);
  EXPECT_EQ(ends, (std::vector<float>{0.9f, 1.0f}));

  // A part's punch: kill what runs on it, punch, then settle; the settle survives a kill-complete.
  int settles = 0;
  auto punch = [&] {
    tweens.KillTarget(box.RawHandle());
    tweens.Punch(box, TweenProperty::LocalEuler, {5, 1, 5}, 1).Then([&] {
      ++settles;
      tweens.TweenLocalRotation(box, glm::quat(1, 0, 0, 0), 0.25f);
    });
  };
  punch();
  Run(0.5f);
  punch();  // the first punch is killed quietly
  Run(0.5f);
  // Only the punch is counted. The settle is started by its completion during this call, and the
  // walk must neither count nor end it.
  EXPECT_EQ(tweens.KillTarget(box.RawHandle(), true), 1);
  // One, not two: the first punch was killed without complete, so its completion never ran.
  EXPECT_EQ(settles, 1);
  EXPECT_EQ(tweens.Count(), 1u);  // the settle started by the completion
  Run(0.25f);
  EXPECT_EQ(box.LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillTweensTheRunnerIsWalking) {
  SceneObject& other = scene.CreateObject("other");
  SceneObject& third = scene.CreateObject("third");
  int laterSteps = 0, replacementSteps = 0;
  bool replaced = false;
  // Declared empty first because the callback below refers to it; it gets its handle before the
  // first frame steps.
  TweenHandle later;
  tweens.TweenLocalPosition(box, {1, 0, 0}, 1).EachStep([&] {
    // Ends the later tween before its turn in the first frame. In the frames after that the handle
    // is stale and the call does nothing.
    tweens.Kill(later);
    if (replaced) return;
    // Replacing a tween that has yet to step this frame: the new one waits for the next frame,
    // even though it takes over a freed slot.
    replaced = true;
    tweens.KillTarget(third.RawHandle());
    tweens.TweenLocalPosition(third, {1, 0, 0}, 1).EachStep([&] { ++replacementSteps; });
  });
  // The callback kills the tween it is running in. FAIL stands in the completion because a plain
  // kill must not run it.
  TweenHandle self = tweens.TweenScale(box, 2.0f, 1).EachStep([&] { tweens.Kill(self); }).Then([] { FAIL(); });
  later = tweens.TweenLocalPosition(other, {1, 0, 0}, 1).EachStep([&] { ++laterSteps; });
  tweens.TweenLocalPosition(third, {0, 1, 0}, 1);
  scene.Step(1, kDt);
  EXPECT_EQ(laterSteps, 0);
  EXPECT_EQ(replacementSteps, 0);
  EXPECT_FALSE(tweens.IsActive(self));
  Run(0.5f);
  // Half a second is 32 frames, one step in each, with none from the frame in which it was
  // started.
  EXPECT_EQ(replacementSteps, 32);
  // The box's move and the replacement remain.
  EXPECT_EQ(tweens.Count(), 2u);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
  SceneObject& menu = scene.CreateObject("menu");
  scene.GetClock().timeScale = 0;
  tweens.TweenLocalPosition(box, {10, 0, 0}, 1).Ease(Easing::Linear);
  tweens.TweenLocalPosition(menu, {10, 0, 0}, 1).Ease(Easing::Linear).RealTime();
  Run(0.5f);
  EXPECT_EQ(box.LocalPosition().x, 0);
  EXPECT_NEAR(menu.LocalPosition().x, 5, 1e-5);
  scene.GetClock().timeScale = 2;
  Run(0.25f);
  // A quarter second at double speed is 0.5 s of game time, so the box reaches 5, while the menu
  // gains only 2.5.
  EXPECT_NEAR(box.LocalPosition().x, 5, 1e-5);
  EXPECT_NEAR(menu.LocalPosition().x, 7.5f, 1e-5);
}

TEST_F(TweenTest, DescriptionsThatCannotRunSayWhyAndStartNothing) {
  LogCapture log;
  Tween noSetter;
  noSetter.property = TweenProperty::Float;
  noSetter.getFloat = [] { return 0.0f; };
  EXPECT_FALSE(tweens.Start(std::move(noSetter)));
  Tween jumpScale;
  jumpScale.property = TweenProperty::LocalScale;
  jumpScale.motion = TweenMotion::Jump;
  jumpScale.object = &box;
  EXPECT_FALSE(tweens.Start(std::move(jumpScale)));
  EXPECT_TRUE(log.Contains("needs both a getter and a setter"));
  EXPECT_TRUE(log.Contains("Jump tweens move positions only"));

  tweens.TweenLocalPosition(box, {2, 0, 0}, 1).Ease("Sideways");
  EXPECT_TRUE(log.Contains("Unknown easing curve \"Sideways\""));
  Run(0.5f);
  // OutQuad, the usual default, would stand at 1.5 here, so 1 shows that the unknown name really
  // gave Linear.
  EXPECT_NEAR(box.LocalPosition().x, 1, 1e-5);  // Linear

  Tween instant;
  instant.property = TweenProperty::LocalPosition;
  instant.object = &box;
  instant.to = {7, 0, 0, 0};
  // A negative duration is logged but still starts, and the tween lands on its target in its first
  // step.
  instant.duration = -1;
  EXPECT_TRUE(tweens.Start(std::move(instant)));
  EXPECT_TRUE(log.Contains("Tween duration -1"));
  scene.Step(1, kDt);
  // The earlier move on the box is still running. Tweens step in start order, so the instant one
  // writes last and its 7 stands.
  EXPECT_EQ(box.LocalPosition().x, 7);
}

}  // namespace
}  // namespace engine

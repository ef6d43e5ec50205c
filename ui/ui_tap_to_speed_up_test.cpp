/*
 * Checks the tap hint's timing on a lone heads-up display by stepping scene time just short of and
 * just past its limits: 0.2 s to fade out, 3 s of waiting, 0.3 s to fade in. Visibility is read
 * from the hint's node, the fade from its group's opacity, and the scale must stay at 1
 * throughout. The last two tests cover the speed-up tap that triggers the hiding and the
 * tutorial's hand.
 */
#include "ui/ui_tap_to_speed_up.h"

#include <gtest/gtest.h>

#include "board/rotation_speed_handler.h"
#include "engine/animation_controller.h"
#include "engine/ui/group.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "ui/hud_test_rig.h"

namespace {

using hud_test::LoneHud;

UI_TapToSpeedUp& Hint(const LoneHud& h) { return *h.rig.hud.tapToSpeedUp.Get(); }
float Opacity(const LoneHud& h) { return Hint(h).group->opacity; }
float Scale(const LoneHud& h) { return Hint(h).root->LocalScale().x; }

TEST(UI_TapToSpeedUp, ShownAtTheStartAndHiddenByATap) {
  LoneHud h;
  h.rig.Start();
  EXPECT_TRUE(Hint(h).IsShown());
  EXPECT_EQ(Scale(h), 1.0f);
  EXPECT_EQ(Hint(h).text->GetText(), "<color=#8fd0ff>Tap</color> to speed up");
  Hint(h).Hide();
  h.scene.StepSeconds(0.1f);
  EXPECT_TRUE(Hint(h).IsShown());  // fading out, its text as large as ever
  EXPECT_GT(Opacity(h), 0.0f);
  EXPECT_LT(Opacity(h), 1.0f);
  EXPECT_EQ(Scale(h), 1.0f);
  // 0.1 + 0.11 = 0.21 s is just past the 0.2 s fade, whose end also deactivates the node.
  h.scene.StepSeconds(0.11f);
  EXPECT_FALSE(Hint(h).IsShown());
  EXPECT_EQ(Opacity(h), 0.0f);
}

// The taps fall at 0, 1 and 2 s and the loop ends at 3 s, so the last wait runs out at 5 s. The
// checks sit on both sides of that, at 4.9 s and 5.05 s.
TEST(UI_TapToSpeedUp, ThreeTapsASecondApartKeepItHiddenUntilThreeSecondsAfterTheLast) {
  LoneHud h;
  h.rig.Start();
  for (int tap = 0; tap < 3; ++tap) {
    Hint(h).Hide();
    h.scene.StepSeconds(1);
    EXPECT_FALSE(Hint(h).IsShown()) << "after tap " << tap;
  }
  // The first tap's wait would have ended by now; only the third counts.
  h.scene.StepSeconds(1.9f);
  EXPECT_FALSE(Hint(h).IsShown());
  h.scene.StepSeconds(0.15f);
  EXPECT_TRUE(Hint(h).IsShown());
  EXPECT_EQ(Scale(h), 1.0f);
  // The reveal began at about 5 s, so its 0.3 s fade is complete by now.
  h.scene.StepSeconds(0.31f);
  EXPECT_EQ(Opacity(h), 1.0f);
}

// The second Hide comes about 0.1 s into the 0.3 s reveal. Half a second later both fades would be
// over, so a reveal that had kept running would show here as opacity above zero.
TEST(UI_TapToSpeedUp, ATapDuringTheRevealShrinksItAgainForGood) {
  LoneHud h;
  h.rig.Start();
  Hint(h).Hide();
  h.scene.StepSeconds(3.1f);  // fading in again
  ASSERT_TRUE(Hint(h).IsShown());
  Hint(h).Hide();
  h.scene.StepSeconds(0.5f);
  EXPECT_FALSE(Hint(h).IsShown());
  EXPECT_EQ(Opacity(h), 0.0f);
}

TEST(UI_TapToSpeedUp, WhileTheTutorialRunsItStaysHidden) {
  LoneHud h({3}, true);
  h.rig.Start();
  // Longer than the 0.2 s fade that OnCreate's Hide starts, so the node is already inactive.
  h.scene.StepSeconds(0.3f);
  EXPECT_FALSE(Hint(h).IsShown());
  Hint(h).Hide();
  // Four seconds let the 3 s wait run out, which tests the refusal of the delayed reveal; the
  // direct call after it tests the same guard without a wait.
  h.scene.StepSeconds(4);
  Hint(h).Reveal();
  h.scene.StepSeconds(1);
  EXPECT_FALSE(Hint(h).IsShown());
  // Once the tutorial is over, the next tap's wait brings it back.
  h.rig.tutorial.SetValue(false);
  Hint(h).Hide();
  h.scene.StepSeconds(3.05f);
  EXPECT_TRUE(Hint(h).IsShown());
}

TEST(UI_TapToSpeedUp, EverySpeedUpTapHidesIt) {
  LoneHud h;
  Orvik::Cref::CrefFLOAT speed("boardSpeed", 60);
  RotationSpeedHandler* handler = nullptr;
  {
    // Built before the display starts, as the level's board is.
    engine::Scene::BuildScope scope(h.scene);
    handler = &h.scene.CreateObject("Speed").AddComponent<RotationSpeedHandler>();
    handler->speed = &speed;
  }
  h.rig.Start();
  h.scene.Step(1);
  handler->IncreaseSpeed();
  // 0.25 s covers the fade-out. The 3 s that follow make 3.25 s since the tap, past the wait.
  h.scene.StepSeconds(0.25f);
  EXPECT_FALSE(Hint(h).IsShown());
  h.scene.StepSeconds(3);
  EXPECT_TRUE(Hint(h).IsShown());
}

TEST(UI_TapToSpeedUp, TheTutorialsHandGrowsWithItsCaptionAndGoes) {
  LoneHud h;
  h.rig.Start();
  // A small template with the parts SpawnClickerHand looks for: a label to caption, an animation
  // that knows "taptap", and a starting x of 20 that shows the offset is added rather than set.
  const auto indicator = [](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& hand =
        engine::ui::CreateNode(scene, "Hand", parent, engine::ui::NodeDef::Pinned({0.5f, 0.5f}, {100, 100}, {20, 0}));
    engine::ui::CreateNode(scene, "Caption", &hand, engine::ui::NodeDef::Fill()).AddComponent<engine::ui::Label>("?");
    engine::Tween tap;
    tap.object = engine::ui::CreateNode(scene, "Picture", &hand, engine::ui::NodeDef::Fill()).Self();
    tap.property = engine::TweenProperty::LocalScale;
    tap.to = {0.8f, 0.8f, 0.8f, 0};
    tap.duration = 0.2f;
    tap.loops = -1;
    hand.AddComponent<engine::AnimationController>().AddTrigger("taptap", {{tap}});
    return hand;
  };
  Hint(h).SpawnClickerHand(indicator);
  engine::SceneObject* hand = h.rig.hud.root->FindChild("Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->Parent(), &h.rig.hud.major->Object());
  // 20 from the template plus the 150 offset.
  EXPECT_EQ(hand->LocalPosition().x, 170.0f);
  EXPECT_EQ(hand->GetComponentInChildren<engine::ui::Label>()->GetText(), "Click");
  EXPECT_EQ(hand->GetComponent<engine::AnimationController>()->Playing(), "taptap");
  h.scene.StepSeconds(5.05f);
  EXPECT_NEAR(hand->LocalScale().x, 2.0f, 1e-3f);
  // After the hand is destroyed the raw pointer must not be used, so a handle taken beforehand
  // answers whether it is gone. The time stepped is then 5.05 + 1 = 6.05 s, past the 6 s lifetime.
  const engine::Handle<engine::SceneObject> gone = hand->Self();
  h.scene.StepSeconds(1);
  EXPECT_FALSE(gone.IsAlive());
}

}  // namespace

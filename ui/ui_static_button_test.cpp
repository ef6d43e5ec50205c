/*
 * Drives the boost buttons and the display's fade on a started heads-up display, frame by frame.
 * The offers' answers are called through the controller's static functions and reach the buttons
 * it published on its first frame. The shine is then started by the controller's timer or directly
 * on a button, and judged by where its band lies on the screen.
 */
#include "ui/ui_static_button.h"

#include <gtest/gtest.h>

#include "ads/reward_ads_button.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/layout.h"
#include "ui/hud_test_rig.h"
#include "ui/ui_static_buttons_controller.h"
#include "ui/ui_toggle.h"

namespace {

using hud_test::LoneHud;

// The constructor steps a frame because the controller publishes and hides its buttons on its
// first one; until then the list the actions look in is not filled.
struct Buttons : LoneHud {
  Buttons() {
    rig.Start();
    scene.Step(1);
  }
  UI_StaticButtonsController& Controller() const { return *rig.hud.staticButtons.Get(); }
  UI_StaticButton& Button(std::size_t i) const { return *Controller().buttons.at(i).Get(); }
  void Show(std::size_t i) {
    UI_StaticButtonsController::OpenButtonAction(static_cast<std::int32_t>(i))();
    scene.Step(1);
  }
};

TEST(UI_StaticButton, TheCountdownReadsWholeMinutesAndSecondsLeft) {
  // Fractions are cut, not rounded: 74.6 s counts as 74, one minute and 14 seconds, and 59.99 does
  // not become a minute. A time already past reads as zero.
  const std::pair<double, const char*> cases[] = {{74.6, "01:14"}, {59.99, "00:59"}, {0.4, "00:00"},
                                                  {75, "01:15"},   {600, "10:00"},   {-1, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(OrvikAds::RewardAdsButton::Countdown(seconds), text) << seconds;
}

TEST(UI_StaticButtonsController, TheButtonsWaitHiddenUntilTheirOfferIsAnsweredEitherWay) {
  Buttons b;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(b.Button(i).Object().ActiveSelf()) << i;
  ASSERT_EQ(UI_StaticButtonsController::staticButtons.size(), 3u);
  UI_StaticButtonsController::OpenButtonAction(0)();
  UI_StaticButtonsController::OpenButtonWithTimerAction(2)();
  EXPECT_TRUE(b.Button(0).Object().ActiveSelf());
  EXPECT_FALSE(b.Button(1).Object().ActiveSelf());
  EXPECT_TRUE(b.Button(2).Object().ActiveSelf());
  b.scene.Step(2);
  EXPECT_FALSE(b.Button(2).CountingDown()) << "get alone starts no countdown: only a granted boost counts";
  EXPECT_FALSE(b.Button(2).buttonTimerImage->ActiveSelf());

  engine::LogCapture log;
  // Index 7 lies past the three published buttons (0 to 2), so the action logs and returns.
  UI_StaticButtonsController::OpenButtonAction(7)();
  EXPECT_TRUE(log.Contains("no boost button 7")) << log.Text();
}

// The shine sweeps every 5 s, only over a shown, interactable button that is not counting down,
// and every frame of the sweep stays inside the button.
TEST(UI_StaticButton, TheShineSweepsOnlyOverAReadyButtonAndStaysInsideIt) {
  Buttons b;
  b.Show(0);
  b.Show(1);
  UI_StaticButton& ready = b.Button(0);
  UI_StaticButton& disabled = b.Button(1);
  ready.button->SetInteractable(true);
  disabled.button->SetInteractable(false);
  const glm::vec3 start = ready.shinyImage->LocalPosition();

  // Earlier frames have used up part of the interval. Counted from zero, 4.9 s stays under the 5 s
  // limit and eight more frames pass it.
  b.Controller().timer = 0;
  b.scene.StepSeconds(4.9f);
  EXPECT_FALSE(ready.Shining());
  b.scene.Step(8);
  ASSERT_TRUE(ready.Shining());
  EXPECT_FALSE(disabled.Shining());
  const engine::ui::ScreenRect outer = engine::ui::ScreenRectOf(ready.Object());
  bool seen = false;
  // The 64 frames outlast the one-second sweep, so the shine must be over after the loop. Frames
  // with an inactive band are skipped, and `seen` keeps the test from passing when the band never
  // showed.
  for (int frame = 0; frame < 64; ++frame) {
    b.scene.Step(1);
    const engine::SceneObject& band = *ready.shinyImage->Children().front();
    if (!band.ActiveInHierarchy()) continue;
    seen = true;
    const engine::ui::ScreenRect r = engine::ui::ScreenRectOf(band);
    EXPECT_TRUE(r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f &&
                r.y + r.height <= outer.y + outer.height + 0.5f)
        << "frame " << frame << ": band at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  EXPECT_TRUE(seen) << "the band crosses the button";
  EXPECT_FALSE(ready.Shining());
  EXPECT_EQ(ready.shinyImage->LocalPosition(), start) << "back where it started";

  // While its countdown shows, a button does not shine.
  ready.buttonTimerImage->SetActive(true);
  // Switching the timer image on by hand is enough, since the image is what marks a countdown.
  EXPECT_TRUE(ready.CountingDown());
  ready.RiseAndShine();
  EXPECT_FALSE(ready.Shining());
}

TEST(UIToggle, FadesTheWholeDisplayAndLetsTouchesThroughWhileHidden) {
  Buttons b;
  UIToggle& toggle = *UIToggle::instance.Get();
  ASSERT_EQ(&toggle, b.rig.hud.toggle.Get());
  engine::ui::Group& group = *toggle.group.Get();
  toggle.CloseUI();
  b.scene.StepSeconds(0.1f);
  EXPECT_GT(group.GetOpacity(), 0.1f);
  EXPECT_LT(group.GetOpacity(), 0.9f);
  // The flags change when the fade ends, not when it starts: halfway through its 0.2 s the display
  // still takes touches, and at 0.1 + 0.12 = 0.22 s it no longer does.
  EXPECT_TRUE(group.interactable);
  b.scene.StepSeconds(0.12f);
  EXPECT_FLOAT_EQ(group.GetOpacity(), 0);
  EXPECT_FALSE(group.interactable);
  EXPECT_FALSE(group.blocksPointer);
  toggle.OpenUI();
  b.scene.StepSeconds(0.22f);
  EXPECT_FLOAT_EQ(group.GetOpacity(), 1);
  EXPECT_TRUE(group.interactable);
  EXPECT_TRUE(group.blocksPointer);
}

}  // namespace

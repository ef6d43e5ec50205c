/*
 * Sends stars through the same signal a sold gear uses and measures them on the screen, so the
 * event link, the camera projection, the flight and the progress are tested together. Steps are
 * sixtieths of a second, which places each check just before or just after an arrival.
 */
#include "ui/ui_star_movement.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/graphics/main_camera.h"
#include "engine/ui/label.h"
#include "ui/hud_test_rig.h"
#include "ui/part_icon.h"
#include "ui/ui_gear_part_progress.h"

namespace {

using hud_test::LoneHud;

glm::vec2 Centre(const engine::SceneObject& o) { return engine::ui::ScreenRectOf(o).Center(); }

TEST(UI_StarMovement, FliesStraightToTheBarInOneSecondThenCountsAndPulses) {
  LoneHud h({5});
  h.rig.Start();
  const glm::vec3 gear{2, 0, 1};
  // Without a listener the signal would do nothing and the later checks would fail for an unclear
  // reason.
  ASSERT_TRUE(h.gears->sendStarToProgress.HasListeners());
  h.gears->sendStarToProgress.Emit(gear);  // what a sold gear does as it vanishes
  // It flies in the target's space, from where the gear was seen.
  engine::SceneObject* star = h.rig.Find("StarTarget").FindChild("Star");
  ASSERT_NE(star, nullptr);
  const glm::vec2 from = glm::vec2(engine::FindMainCamera(h.scene)->WorldToScreenPoint(gear));
  const glm::vec2 to = h.rig.Rect("StarTarget").Center();
  EXPECT_LT(glm::distance(Centre(*star), from), 1.0f);
  // Guards the test itself: with start and target close together, the position checks would prove
  // little.
  EXPECT_GT(glm::distance(from, to), 200.0f);

  h.scene.Step(30);
  // At half time a straight, even flight is at the midpoint; any easing or curve would miss it.
  EXPECT_LT(glm::distance(Centre(*star), (from + to) * 0.5f), 1.0f);
  EXPECT_EQ(h.rig.progress.Value(), 0);
  h.scene.Step(29);
  // After 59 frames the flight is still short of a second, so nothing may count yet.
  EXPECT_EQ(h.rig.progress.Value(), 0);
  h.scene.Step(2);  // one second, give or take the float sum of the frame times
  EXPECT_LT(glm::distance(Centre(*star), to), 1.0f);
  EXPECT_EQ(h.rig.progress.Value(), 1);
  UI_GearPartProgress& bar = *h.rig.hud.gearPartProgress.Get();
  EXPECT_EQ(bar.progressText->GetText(), "1/5");
  // Taken while the star lives: the raw pointer must not be used once the shrink destroys the
  // object.
  const engine::Handle<engine::SceneObject> gone = star->Self();
  h.scene.Step(1);
  EXPECT_GT(bar.nextUnlockIcon->Object().LocalScale().x, 1.0f);
  // Both animations have begun one frame after arrival: the icon grows while the star shrinks.
  EXPECT_LT(star->LocalScale().x, 1.0f);
  h.scene.StepSeconds(0.2f);
  EXPECT_FALSE(gone.IsAlive());
}

// The first level needs two gears and the second three. Of four stars two fill the first bar, and
// the other two wait until the level rises and then give 2/3.
TEST(UI_StarMovement, StarsOfAQuickSaleAllCountAndHeldBackOnesReachTheNextBar) {
  LoneHud h({2, 3});
  h.rig.Start();
  for (int i = 0; i < 4; ++i) h.gears->sendStarToProgress.Emit({static_cast<float>(i) - 1.5f, 0, 0});
  h.scene.StepSeconds(1.05f);
  EXPECT_EQ(h.rig.progress.Value(), 2);  // full; two held back
  h.scene.StepSeconds(0.5f);
  EXPECT_EQ(h.rig.level.Value(), 1);
  EXPECT_EQ(h.rig.progress.Value(), 2);
  EXPECT_EQ(h.rig.hud.gearPartProgress->progressText->GetText(), "2/3");
}

TEST(UI_StarMovement, NoStarOnceEveryLevelIsUnlocked) {
  LoneHud h({1});
  // Set before the start, so the display comes up with its only level already unlocked.
  h.rig.level.SetValue(1);
  h.rig.Start();
  EXPECT_EQ(h.rig.hud.major->SendStarToProgress({0, 0, 0}), nullptr);
  EXPECT_EQ(h.rig.hud.root->FindChild("Star"), nullptr);
}

}  // namespace

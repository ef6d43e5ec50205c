/*
 * Checks the built display from outside, through screen rectangles, label texts and live
 * components. The layout, floating money and caption tests each make their own LoneHud and start
 * its rig before they measure or emit anything. The last test builds no display: it follows
 * pointers from a registry through BoardValues into HudValues.
 */
#include "ui/hud_builder.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/board_builder.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "parts/gear_table_builder.h"
#include "ui/hud_test_rig.h"
#include "ui/ui_floating_text.h"

namespace {

using engine::ui::ScreenRect;
using hud_test::LoneHud;

// Strict comparisons let rectangles share an edge: one that ends at y = 220 does not overlap one
// that starts there.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(BuildHud, TheWidgetsStayOnScreenClearOfEachOtherAndOfTheBoardsBand) {
  LoneHud h;
  h.rig.Start();
  const ScreenRect screen{0, 0, hud_test::kScreen.x, hud_test::kScreen.y};
  // Above the money strip's bottom edge (220 units) and the board's band (540 to 1500 units) the
  // display has no business; the strip and the board are laid out by their own builders.
  const float unit = hud_test::kScreen.y / 1920;
  // The unit is scaled by screen height alone, so both bands span the full width; the board's runs
  // from 540 to 540 + 960 = 1500 units.
  const ScreenRect strip{0, 0, screen.width, 220 * unit};
  const ScreenRect board{0, 540 * unit, screen.width, 960 * unit};
  std::vector<ScreenRect> rects;
  for (const char* name : {"GearPartProgress", "TapToSpeedUp", kSellAllButton}) {
    const ScreenRect r = h.rig.Rect(name);
    // A piece with no width could pass the checks below without being shown, so the test stops
    // here.
    ASSERT_GT(r.width, 0) << name;
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(r.x + r.width, screen.width) << name;
    EXPECT_LE(r.y + r.height, screen.height) << name;
    EXPECT_FALSE(Overlap(r, strip)) << name;
    EXPECT_FALSE(Overlap(r, board)) << name;
    // The list holds just the pieces already visited, so each pair is compared once and no piece
    // with itself.
    for (const ScreenRect& other : rects) EXPECT_FALSE(Overlap(r, other)) << name;
    rects.push_back(r);
  }
  // The modals start closed.
  for (const char* modal : {"UnlockPopup", "Fail"}) {
    EXPECT_EQ(engine::ui::ScreenRectOf(*h.rig.Find(modal).FindChild("Card")).width, 0) << modal;
  }
}

TEST(BuildHud, APaymentRisesAsFloatingMoneyOverItsGear) {
  LoneHud h;
  h.rig.Start();
  ASSERT_TRUE(h.gears->showFloatingText.HasListeners());
  h.gears->showFloatingText.Emit({1, 0.2f, 3}, 2.5f);
  std::vector<UI_FloatingText*> texts;
  h.scene.FindComponents(texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text->GetText(), "$2.5");
  EXPECT_EQ(texts[0]->Object().Position(), glm::vec3(1, 0.2f, 3));
  h.scene.StepSeconds(1.6f);
  // Drops the pointer found before the step, so the last check counts just what the second search
  // finds.
  texts.clear();
  h.scene.FindComponents(texts);
  EXPECT_TRUE(texts.empty());
}

TEST(BuildHud, TheLevelCaptionShowsThePartLevelFromOneBesideTheIcon) {
  LoneHud h;
  h.rig.Start();
  auto text = [&h](const char* name) { return h.rig.Find(name).GetComponent<engine::ui::Label>()->GetText(); };
  EXPECT_EQ(text("LevelCaption"), "Level");
  EXPECT_EQ(text("LevelNumber"), "1");
  // The stored level counts from zero and the label from one, so 2 reads as "3".
  h.rig.level.SetValue(2);
  EXPECT_EQ(text("LevelNumber"), "3");
  const ScreenRect caption = h.rig.Rect("Caption"), level = h.rig.Rect("LevelCaption"),
                   number = h.rig.Rect("LevelNumber"), icon = h.rig.Rect("NextUnlockIcon");
  EXPECT_FALSE(Overlap(caption, level));
  EXPECT_FALSE(Overlap(level, number));
  EXPECT_FALSE(Overlap(number, icon));
}

TEST(BuildHud, TheValuesComeFromTheBrainByTheBoardsIds) {
  Orvik::Cref::CrefBrain brain;
  // The tutorial value is left out of the registry on purpose, for the fallback checked at the
  // end.
  auto& level = brain.Add<Orvik::Cref::CrefINT>("gearPartLevel", 0);
  auto& lose = brain.Add<Orvik::Cref::CrefEvent>("loseEvent");
  const BoardValues board = BoardValues::From(&brain);
  const HudValues values = HudValues::From(board);
  EXPECT_EQ(values.gearPartLevel, &level);
  EXPECT_EQ(values.loseEvent, &lose);
  // Missing from the registry: the board's own value, which the display shares.
  ASSERT_NE(values.tutorial, nullptr);
  // Compares addresses: an equal but separate value would not pass.
  EXPECT_EQ(values.tutorial, board.tutorial);
}

}  // namespace

// The leaderboard in a window half way through the player's climb: the lifted row over the
// moving list. Set RAVELOCK_LEADERBOARD_SHOT to a PNG path to keep the picture.
#include <gtest/gtest.h>

#include "engine/render/render_test_window.h"
#include "engine/ui/screen_size.h"
#include "tests/support/picture_check.h"
#include "ui/leaderboard_test_rig.h"

namespace {

using namespace leaderboard_test;

TEST(LeaderboardScreenshot, MidSlideShowsTheLiftedRowOverTheList) {
  engine::RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open({720, 720}));
  Rig rig(1000);
  engine::ui::SetScreenSize(rig.ui.scene, glm::vec2(w.window->DrawableSize()));
  rig.ui.scene.Step(1);
  rig.Reveal(rig.Scores()[140], rig.Scores()[96] + 1234 - rig.Scores()[140]);
  rig.ui.scene.StepSeconds(4.0f);  // lead-in, lift, count and half of the slide
  ASSERT_TRUE(rig.board->IsSliding());

  w.renderer->BeginFrame();
  w.renderer->Render(rig.ui.scene, {0, 0});
  test_support::ExpectPictureAndKeep(w.window->DrawableSize(), "RAVELOCK_LEADERBOARD_SHOT", "leaderboard.png");
}

}  // namespace

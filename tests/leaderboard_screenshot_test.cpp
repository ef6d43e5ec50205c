// The leaderboard in a window half way through the player's climb: the lifted row over the
// moving list. Set RAVELOCK_LEADERBOARD_SHOT to a PNG path to keep the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/platform/scratch_folder.h"
#include "engine/render/render_test_window.h"
#include "engine/render/screenshot.h"
#include "engine/ui/screen_size.h"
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
  const glm::ivec2 size = w.window->DrawableSize();
  const std::vector<std::uint8_t> pixels = engine::ReadPixels(size);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
  }
  EXPECT_GE(colours.size(), 20u) << "the picture is close to blank";
  engine::ScratchFolder dir;
  const char* keep = std::getenv("RAVELOCK_LEADERBOARD_SHOT");
  const std::filesystem::path shot = keep ? std::filesystem::path(keep) : dir / "leaderboard.png";
  const engine::Status written = engine::WriteScreenshot(shot, size);
  EXPECT_TRUE(written.Ok()) << written.ErrorMessage();
}

}  // namespace

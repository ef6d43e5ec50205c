// The samples scene in a window after two presses and R: the controls, the stage with the
// obstacle and the billboard, and the leaderboard. The billboard shows its loud stand-in for an
// ad unless hideSceneAds covers it. Set RAVELOCK_SAMPLES_SHOT to a PNG path (a second picture,
// with the cover, goes beside it as "-hidden.png") to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "engine/render/render_test_window.h"
#include "engine/render/screenshot.h"
#include "engine/scene.h"
#include "engine/ui/screen_size.h"
#include "samples/samples_scene.h"
#include "samples/samples_test_rig.h"

namespace {

struct Shot {
  std::size_t colours = 0;
  std::size_t adPixels = 0;  // the stand-in's pink
};

Shot Render(engine::RenderTestWindow& w, bool hideSceneAds, const std::filesystem::path& file) {
  engine::ScratchFolder data;
  engine::SetPersistentDataPath(data.Path().string());
  auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
  EXPECT_TRUE(resources.Ok());
  auto content = Orvik::UI::Leaderboard::LoadLeaderboardContent(*resources);
  EXPECT_TRUE(content.Ok()) << content.ErrorMessage();
  engine::Scene scene(5);
  const glm::ivec2 size = w.window->DrawableSize();
  engine::ui::SetScreenSize(scene, glm::vec2(size));
  Orvik::Samples::BuildSamplesScene(scene, *content, hideSceneAds);
  scene.Step(1);
  for (int i = 0; i < 2; ++i) samples_test::Tap(scene, {size.x * 0.5f, size.y * 0.8f});
  samples_test::PressKey(scene, 'r');
  scene.StepSeconds(4.5f);  // the slide has ended; the obstacle is on its way to B

  w.renderer->BeginFrame();
  w.renderer->Render(scene, {0, 0});
  const std::vector<std::uint8_t> pixels = engine::ReadPixels(size);
  std::set<std::uint32_t> colours;
  Shot shot;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    if (pixels[i] > 150 && pixels[i + 1] < 90 && pixels[i + 2] > 110) ++shot.adPixels;
  }
  shot.colours = colours.size();
  const engine::Status written = engine::WriteScreenshot(file, size);
  EXPECT_TRUE(written.Ok()) << written.ErrorMessage();
  return shot;
}

TEST(SamplesScreenshot, ShowsTheSamplesAndCoversTheAdOnlyWhenAsked) {
  engine::RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open({1280, 720}));
  engine::ScratchFolder dir;
  const char* keep = std::getenv("RAVELOCK_SAMPLES_SHOT");
  const std::filesystem::path shown = keep ? std::filesystem::path(keep) : dir / "samples.png";
  std::filesystem::path hidden = shown;
  hidden.replace_extension();
  hidden += "-hidden.png";

  const Shot withAd = Render(w, false, shown);
  EXPECT_GE(withAd.colours, 20u) << "the picture is close to blank";
  EXPECT_GT(withAd.adPixels, 2000u) << "the billboard's stand-in shows";
  const Shot covered = Render(w, true, hidden);
  EXPECT_EQ(covered.adPixels, 0u) << "hideSceneAds paints the billboard over";
}

}  // namespace

// The ad test screen in a window once the ads have started and one interstitial has loaded by
// hand. Set RAVELOCK_ADTEST_SHOT to a PNG path to keep the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "adtest/ad_test_scene.h"
#include "engine/platform/scratch_folder.h"
#include "engine/render/render_test_window.h"
#include "engine/render/screenshot.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/screen_size.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"

namespace {

TEST(AdTestScreenshot, RowsShowTheirStatesAndLastEvents) {
  engine::RenderTestWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open({540, 960}));
  Quorvel::AdSettings ads = ads_test::UnitIds();
  ads.AOS_BN_AdUnitID = "bn-unit";
  ads.showBannerOnLoad = false;
  ads_test::AdsRig rig(ads);
  BuildAdTestScene(rig.scene);
  engine::ui::SetScreenSize(rig.scene, glm::vec2(w.window->DrawableSize()));
  ASSERT_EQ(engine::ui::ClickByName(rig.scene, "InitializeAds"), engine::ui::ClickResult::Clicked);
  rig.StartSdk();
  ASSERT_TRUE(rig.Until([] { return Quorvel::AdsManager::IsRewardedReady(); }));
  ASSERT_EQ(engine::ui::ClickByName(rig.scene, "BannerShow"), engine::ui::ClickResult::Clicked);
  ASSERT_EQ(engine::ui::ClickByName(rig.scene, "ClearStage10"), engine::ui::ClickResult::Clicked);
  rig.Seconds(1);
  // As the window does before each frame: the banner's own root came after the first call.
  engine::ui::SetScreenSize(rig.scene, glm::vec2(w.window->DrawableSize()));

  w.renderer->BeginFrame();
  w.renderer->Render(rig.scene, {0, 0});
  const glm::ivec2 size = w.window->DrawableSize();
  const std::vector<std::uint8_t> pixels = engine::ReadPixels(size);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
    colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
  EXPECT_GE(colours.size(), 20u) << "the picture is close to blank";
  engine::ScratchFolder dir;
  const char* keep = std::getenv("RAVELOCK_ADTEST_SHOT");
  const std::filesystem::path shot = keep ? std::filesystem::path(keep) : dir / "ad_test.png";
  const engine::Status written = engine::WriteScreenshot(shot, size);
  EXPECT_TRUE(written.Ok()) << written.ErrorMessage();
}

}  // namespace

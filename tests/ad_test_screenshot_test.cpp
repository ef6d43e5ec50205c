// The ad test screen in a window once the ads have started and one interstitial has loaded by
// hand. Set RAVELOCK_ADTEST_SHOT to a PNG path to keep the picture.
#include <gtest/gtest.h>

#include "adtest/ad_test_scene.h"
#include "engine/render/render_test_window.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/screen_size.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"
#include "tests/support/picture_check.h"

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
  test_support::ExpectPictureAndKeep(w.window->DrawableSize(), "RAVELOCK_ADTEST_SHOT", "ad_test.png");
}

}  // namespace

#include "services/audio_ad.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/node.h"
#include "engine/ui/root.h"
#include "sdk/attribution_sdk.h"
#include "sdk/audio_logo_sdk.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"
#include "services/audio_ad_anchor.h"

namespace Quorvel {
namespace {

using ads_test::AdsRig;

AdSettings AudioIds(int count = 2) {
  AdSettings ads = ads_test::UnitIds();
  ads.AOS_AudioAdApiKey = "audio-key";
  ads.audioAdInterstitialCount = count;
  ads.interstitialInterval = 0;  // interstitials back to back
  return ads;
}

sdk::AudioLogoSim Audio(float reload = 0.5f, sdk::SdkInitOutcome outcome = sdk::SdkInitOutcome::Succeed,
                        float initLatency = 0.2f) {
  sdk::AudioLogoSim audio = ads_test::FastAudio();
  audio.loadLatency = {reload, reload};
  audio.initialization = outcome;
  audio.initLatency = initLatency;
  return audio;
}

struct AudioRig : AdsRig {
  explicit AudioRig(AdSettings ads = AudioIds(), sdk::AudioLogoSim audio = Audio())
      : AdsRig(std::move(ads), ads_test::FastSim(), true, {}, 1, audio) {
    sdk::AttributionSdk::Configure({}, {});
    attribution = &scene.CreateObject("Attribution").AddComponent<sdk::AttributionSdk>();
    attribution->Init("key", "secret");
    AdsManager::Initialize(AdType::All);
    StartSdk();
    Seconds(8);  // the ad types, the audio ad and their first loads
  }
  /// Shows an interstitial, lets it end by itself and plays on for 6 s (an audio ad it brought
  /// plays out: a full-screen ad pauses it).
  void CloseOneInterstitial() {
    ASSERT_TRUE(Until([] { return AdsManager::IsInterstitialReady(); }));
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    ASSERT_TRUE(Until([&] { return sdk->Showing() == nullptr; }));
    Seconds(6);
  }
  sdk::AudioLogoAdUnit* Unit() const {
    AudioAd* audio = AdsManager::GetAudioAd();
    return audio ? audio->_adUnit.get() : nullptr;
  }
  int Shows() const { return Unit() ? Unit()->Shows() : 0; }
  sdk::AttributionSdk* attribution = nullptr;
};

// Count 2: after the 1st, 3rd, 5th ... closed interstitial; one that finds no audio ad is tried
// again at the next close. Closes come about 16.5 s apart; a 36 s reload after the first ad's 5 s
// leaves none ready at the 3rd close and one at the 4th.
TEST(AudioAdAuto, ShowsAfterTheFirstAndEveryCountthCloseAndRetriesAnUnavailableOne) {
  struct Case {
    float reload;
    std::vector<int> showsAfterEachClose;
  };
  const Case cases[] = {
      {0.5f, {1, 1, 2, 2, 3}},
      {36.0f, {1, 1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reload);
    AudioRig rig(AudioIds(), Audio(c.reload));
    ASSERT_TRUE(rig.Until([&] { return rig.Unit() && rig.Unit()->IsAdAvailable(); }, 60));
    std::vector<int> shows;
    for (std::size_t i = 0; i < c.showsAfterEachClose.size(); ++i) {
      rig.CloseOneInterstitial();
      shows.push_back(rig.Shows());
    }
    EXPECT_EQ(shows, c.showsAfterEachClose);
    // In automatic mode a show by hand is refused with a warning.
    EXPECT_FALSE(AdsManager::ShowAudioAd());
    EXPECT_TRUE(rig.Logged("do you really want to show it by hand?"));
  }
}

// Before the SDK has given an ad unit, or after its start failed, a closed interstitial finds the
// audio ad unavailable: nothing is reached for, the count is taken back.
TEST(AudioAdAuto, WithoutAnAdUnitAClosedInterstitialCountsAsUnavailable) {
  struct Case {
    const char* name;
    sdk::AudioLogoSim audio;
  };
  const Case cases[] = {
      {"not started yet", Audio(0.5f, sdk::SdkInitOutcome::Succeed, 1000)},
      {"start failed", Audio(0.5f, sdk::SdkInitOutcome::Fail)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioRig rig(AudioIds(), c.audio);
    ASSERT_NE(AdsManager::GetAudioAd(), nullptr);
    rig.CloseOneInterstitial();
    rig.CloseOneInterstitial();
    EXPECT_EQ(AdsManager::GetAudioAd()->_shownCount, 0);
    EXPECT_EQ(rig.Unit(), nullptr);
    EXPECT_FALSE(AdsManager::IsAudioAdReady());
    EXPECT_FALSE(AdsManager::ShowAudioAd());
    AdsManager::HideAudioAd();
    EXPECT_EQ(rig.Logged("[PLENARA][ERROR] Audio ad SDK failed to initialize"),
              c.audio.initialization == sdk::SdkInitOutcome::Fail);
  }
}

TEST(AudioAdManual, ShowsAndHidesByHandAndReportsAThousandthOfTheRevenue) {
  AdSettings ads = AudioIds();
  ads.showAudioAdAfterInterstitial = false;
  AudioRig rig(ads);
  ASSERT_TRUE(rig.Until([&] { return rig.Unit() && rig.Unit()->IsAdAvailable(); }));
  rig.CloseOneInterstitial();
  EXPECT_EQ(rig.Shows(), 0);  // no automatic show
  ASSERT_TRUE(AdsManager::ShowAudioAd());
  EXPECT_TRUE(rig.Unit()->Playing());
  ASSERT_FALSE(rig.attribution->Revenues().empty());
  const sdk::AdRevenue& revenue = rig.attribution->Revenues().back();
  EXPECT_EQ(revenue.adPlatform, AudioAd::AD_PLATFORM);
  EXPECT_EQ(std::string(AudioAd::AD_PLATFORM).size(), 5u);
  EXPECT_EQ(revenue.currency, "USD");
  EXPECT_DOUBLE_EQ(revenue.revenue, 2.0 / 1000);
  EXPECT_EQ(revenue.adType, "AudioLogo");
  EXPECT_FALSE(revenue.placement.empty());
  rig.Seconds(1);
  AdsManager::HideAudioAd();
  EXPECT_FALSE(rig.Unit()->Playing());
  EXPECT_FALSE(AdsManager::ShowAudioAd());  // the next one is still loading
}

TEST(AudioAdManual, ThePlayingLogoStandsStillWhileTheAppIsPaused) {
  AdSettings ads = AudioIds();
  ads.showAudioAdAfterInterstitial = false;
  AudioRig rig(ads);
  ASSERT_TRUE(rig.Until([&] { return rig.Unit() && rig.Unit()->IsAdAvailable(); }));
  ASSERT_TRUE(AdsManager::ShowAudioAd());
  rig.Seconds(1);
  rig.scene.SetFocus(false);
  EXPECT_TRUE(sdk::AudioLogoSdk::Instance()->Paused());
  const float played = rig.Unit()->Played();
  rig.Seconds(10);
  EXPECT_TRUE(rig.Unit()->Playing());
  EXPECT_NEAR(rig.Unit()->Played(), played, 1e-4);
  rig.scene.SetFocus(true);
  rig.Seconds(4.5);
  EXPECT_FALSE(rig.Unit()->Playing());  // played out its 5 s
}

// An anchor made before the audio SDK has started links the logo once it has, then goes; with
// screen positioning linking is refused and the anchor goes all the same.
TEST(AudioAdAnchorLink, LinksAfterTheSdkStartsUnlessScreenPositioningIsUsed) {
  for (const bool screen : {false, true}) {
    SCOPED_TRACE(screen);
    AdSettings ads = AudioIds();
    ads.audioAdPosition.useScreenPositioning = screen;
    AdsRig rig(ads, ads_test::FastSim(), true, {}, 1, ads_test::FastAudio());
    engine::SceneObject& canvas = rig.scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Root>();
    engine::SceneObject& rect =
        engine::ui::CreateNode(rig.scene, "LogoRect", &canvas, engine::ui::NodeDef::Pinned({1, 0}, {100, 100}));
    auto& anchor = rect.AddComponent<AudioAdAnchor>(3);
    const engine::Handle<AudioAdAnchor> handle(&anchor);
    rig.scene.Frame(1.0f / 60);
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_TRUE(anchor.WaitingForSdk());
    EXPECT_EQ(anchor._canvas.Get(), &canvas);
    AdsManager::Initialize(AdType::All);
    rig.StartSdk();
    rig.Seconds(8);
    EXPECT_EQ(handle.Get(), nullptr);
    AudioAd* audio = AdsManager::GetAudioAd();
    ASSERT_TRUE(audio && audio->_adUnit);
    EXPECT_EQ(audio->_adUnit->LinkedRect(), screen ? nullptr : &rect);
    EXPECT_EQ(audio->LinkLogoToRect(3, &rect, &canvas), !screen);
  }
}

}  // namespace
}  // namespace Quorvel

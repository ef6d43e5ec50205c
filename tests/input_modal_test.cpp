// A press on a modal layer (the start overlay, the consent dialog, the no-connection panel, the
// settings panel, a test ad) is the layer's alone: the board under it neither speeds up nor lifts
// a gear. A press on the standing display still speeds the board up, and lifts nothing either.
#include <gtest/gtest.h>

#include <functional>

#include "ads/no_connection_panel.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "sdk/ad_sdks.h"
#include "sdk/mediation_sdk.h"
#include "sdk/test_ad_view.h"
#include "services/consent_dialog.h"
#include "settings/settings_panel.h"
#include "tests/input_test_board.h"
#include "ui/tap_to_start.h"

namespace {

using input_test::InputBoard;

// A standing display over the whole screen, as the HUD's cards are under the finger.
engine::SceneObject& StandingDisplay(engine::Scene& scene) {
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& rootObject = scene.CreateObject("Display");
  // Marks the root as standing display, which is why the last row of the table below expects the
  // press to reach the board's speed-up, though the card covers the whole screen.
  rootObject.AddComponent<engine::ui::Root>(glm::vec2(1080, 1920)).standing = true;
  engine::ui::CreateNode(scene, "Card", &rootObject, engine::ui::NodeDef::Fill()).AddComponent<engine::ui::Panel>();
  return rootObject;
}

// The simulated SDK's interstitial on screen, closable at once.
engine::SceneObject& ShowTestAd(engine::Scene& scene) {
  sdk::SdkSimSettings settings;
  for (sdk::FormatSim& f : settings.mediation.formats) {
    // A fixed latency with equal ends makes the load time predictable: the 20 frames stepped below
    // are 20/64 = 0.3125 s, well past 0.05 s, so the ad is ready when it is checked.
    f.loadLatency = {0.05f, 0.05f};
    f.skipTime = 0;
    f.networks = {"Brightfen"};
  }
  sdk::MediationSdk& ads = sdk::CreateAdSdks(scene, settings, {});
  ads.SetHasUserConsent(true);
  ads.LoadInterstitial("is");
  scene.Step(20, input_test::kFrame);
  EXPECT_TRUE(ads.IsInterstitialReady("is"));
  ads.ShowInterstitial("is");
  scene.Step(1, input_test::kFrame);
  return scene.FindComponent<sdk::TestAdView>()->Object();
}

// Each row gets its own board with a gear on point 6 and the layer over it. The same long press is
// made twice, first with the layer up and then with it gone; the second is the control, showing
// that the layer alone held the first one back.
TEST(InputModal, APressOnAModalLayerNeitherSpeedsTheBoardNorLiftsAGear) {
  struct Case {
    const char* name;
    std::function<engine::SceneObject&(engine::Scene&)> show;
    // Expected count for the press made while the layer is up.
    int speedUps;
    // Gets the object that show returned. Destroying it is enough for most layers; the test ad's
    // row closes through the SDK instead.
    std::function<void(engine::SceneObject&)> hide = [](engine::SceneObject& o) { o.GetScene().Destroy(o); };
  };
  const Case cases[] = {
      {"tap to start", [](engine::Scene& s) -> engine::SceneObject& { return TapToStart::Build(s).Object(); }, 0},
      {"consent dialog",
       [](engine::Scene& s) -> engine::SceneObject& {
         Quorvel::ConsentDialog& dialog = Quorvel::ConsentDialog::Create(s);
         dialog.Show();
         return dialog.Object();
       },
       0},
      {"no connection",
       [](engine::Scene& s) -> engine::SceneObject& {
         engine::SceneObject& panel = OrvikAds::BuildNoConnectionPanel(s);
         panel.SetActive(true);
         // The parent is handed back, so that hiding destroys the whole subtree and not just the
         // panel.
         return *panel.Parent();
       },
       0},
      {"settings panel",
       [](engine::Scene& s) -> engine::SceneObject& {
         SettingsPanel& settings = SettingsPanel::Build(s);
         settings.Open();
         return settings.Object();
       },
       0},
      {"test ad", ShowTestAd, 0,
       [](engine::SceneObject&) { ASSERT_TRUE(sdk::MediationSdk::Instance()->CloseShowingAd()); }},
      {"standing display", StandingDisplay, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputBoard b;
    ASSERT_TRUE(b.Ok());
    b.t.Stand(6, {0, 1, 0});
    int speedUps = 0;
    // The board's speed-ups are counted through this signal. The subscription lasts as long as the
    // variable, so it must stay in scope for both presses.
    auto counted = b.t.board.rotationSpeedHandler->hideTapHint.ConnectScoped([&] { ++speedUps; });
    engine::SceneObject& layer = c.show(b.t.scene);
    b.Frames(30);  // fades finish
    b.Down(b.Screen(6));
    // With the press frame this is 41 frames, about 0.64 s, far beyond the 0.125 s hold, so a
    // missing lift cannot be blamed on a short press.
    b.Frames(40);
    EXPECT_EQ(speedUps, c.speedUps);
    EXPECT_FALSE(b.Dragging());
    b.Up();
    c.hide(layer);
    b.Frames(2);
    // Gone, the layer lets the next press through.
    b.Down(b.Screen(6));
    b.Frames(40);
    // The count runs on from the first press: a modal layer's row goes from 0 to 1, the standing
    // display's from 1 to 2.
    EXPECT_EQ(speedUps, c.speedUps + 1);
    EXPECT_TRUE(b.Dragging());
    b.Up();
  }
}

// One press held for 41 frames spans the moment the overlay goes away, so this also checks that
// the rest of the hold does not fall through to the gear below.
TEST(TapToStart, TheFirstPressOnlyStartsAndTheNextOnePlays) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  b.t.Stand(6, {0, 1, 0});
  TapToStart& tap = TapToStart::Build(b.t.scene);
  int clicks = 0, speedUps = 0;
  auto clicked = tap.OnClick.ConnectScoped([&] { ++clicks; });
  auto counted = b.t.board.rotationSpeedHandler->hideTapHint.ConnectScoped([&] { ++speedUps; });
  b.Frames(5);
  EXPECT_TRUE(TapToStart::Waiting(b.t.scene));
  EXPECT_EQ(clicks, 0);

  b.Down(b.Screen(6));
  b.Frames(40);
  EXPECT_EQ(clicks, 1);
  // The overlay is switched off rather than destroyed, so the reference can still be asked here.
  EXPECT_FALSE(tap.Object().ActiveSelf());
  EXPECT_FALSE(TapToStart::Waiting(b.t.scene));
  EXPECT_EQ(speedUps, 0);
  EXPECT_FALSE(b.Dragging()) << "the starting press lifts nothing, however long it is held";
  b.Up();

  b.Down(b.Screen(6));
  b.Frames(40);
  // The hidden overlay no longer takes presses, so its click count stays at 1.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(speedUps, 1);
  EXPECT_TRUE(b.Dragging());
  b.Up();
}

TEST(TapToStart, APressOnADialogAboveItIsTheDialogs) {
  InputBoard b;
  ASSERT_TRUE(b.Ok());
  TapToStart& tap = TapToStart::Build(b.t.scene);
  Quorvel::ConsentDialog& dialog = Quorvel::ConsentDialog::Create(b.t.scene);
  dialog.Show();
  b.Frames(30);
  // No gear stands on point 6 here; it only gives a screen position that both layers cover.
  b.Down(b.Screen(6));
  b.Up();
  b.Frames(2);
  EXPECT_TRUE(TapToStart::Waiting(b.t.scene)) << "the press landed on the consent dialog";
  b.t.scene.Destroy(dialog.Object());
  b.Frames(2);
  b.Down(b.Screen(6));
  b.Up();
  EXPECT_FALSE(tap.Object().ActiveSelf());
}

}  // namespace

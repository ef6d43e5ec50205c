/*
 * Draws a full-screen test ad for the ad the mediation SDK is showing and keeps it current.
 * OnCreate builds the card once and keeps handles to the two parts that change, the countdown and
 * the close button; OnFrame then rereads the SDK's ad state and updates them. Closing by button or
 * by Esc goes through the SDK's CloseShowingAd, so the view itself keeps no record of whether the
 * ad has ended.
 */
#include "sdk/test_ad_view.h"

#include <cmath>
#include <string>

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "sdk/mediation_sdk.h"
#include "sdk/view_layout.h"

namespace sdk {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

// The box is 1.6 times the text size high, so a 44-unit line gets 70.4 units; the offset moves it
// from the parent's centre.
ui::Label& AddText(engine::Scene& scene, SceneObject& parent, const char* name, glm::vec2 offset, float size,
                   std::string text, Color color = engine::colors::White) {
  return AddViewLabel(scene, parent, name, CentredAt({0.5f, 0.5f}, {980, size * 1.6f}, offset), size, std::move(text),
                      color);
}

}  // namespace

// Lifts the key block set in OnCreate; without this the game would get no keys after the ad.
void TestAdView::OnDestroy() { GetScene().GetInput().BlockKeys(false); }

void TestAdView::OnCreate() {
  GetScene().GetInput().BlockKeys(true);
  MediationSdk* sdk = MediationSdk::Instance();
  // With no ad showing the card is not built and both handles stay unset, which OnFrame,
  // CountdownText and CloseShown allow for.
  if (!sdk || !sdk->Showing()) return;
  const ShowingAd& ad = *sdk->Showing();
  engine::Scene& scene = GetScene();
  SceneObject& self = Object();
  SceneObject& card = AddViewCard(scene, self, kSortOrder,
                                  {Color{0.05f, 0.06f, 0.09f, 1.0f},
                                   {900, 900},
                                   Color{0.16f, 0.20f, 0.30f, 1.0f},
                                   40,
                                   Color{0.45f, 0.55f, 0.85f, 1},
                                   3});
  const bool rewarded = ad.format == AdFormat::Rewarded;
  AddText(scene, card, "Title", {0, -330}, 64, rewarded ? "Rewarded test ad" : "Interstitial test ad");
  AddText(scene, card, "Format", {0, -200}, 44, std::string("Format: ") + std::string(AdFormatName(ad.format)));
  AddText(scene, card, "Network", {0, -120}, 44, "Network: " + ad.info.networkName);
  AddText(scene, card, "Personalised", {0, -40}, 40, ad.personalised ? "Personalised ad" : "Not personalised",
          ad.personalised ? Color{0.6f, 0.95f, 0.6f, 1} : Color{0.95f, 0.8f, 0.5f, 1});
  countdown_ = engine::Handle<ui::Label>(&AddText(scene, card, "Countdown", {0, 90}, 56, ""));
  SceneObject& close = ui::CreateNode(scene, kCloseButton, &card, CentredAt({0.5f, 1}, {420, 120}, {0, -110}));
  close.AddComponent<ui::Panel>(Color{0.90f, 0.35f, 0.30f, 1}, 60);
  auto& button = close.AddComponent<ui::Button>();
  AddText(scene, close, "Caption", {0, 0}, 48, "Close");
  button.onClick.Add([] {
    if (MediationSdk* s = MediationSdk::Instance()) s->CloseShowingAd();
  });
  close.SetActive(false);
  close_ = close.Self();
  // Fills the countdown, which was made with an empty text, and shows the button at once if the ad
  // may already be closed.
  OnFrame();
}

void TestAdView::OnFrame() {
  MediationSdk* sdk = MediationSdk::Instance();
  if (!sdk || !sdk->Showing()) return;
  const ShowingAd& ad = *sdk->Showing();
  const double now = GetScene().GetClock().realTime;
  // Rounds up, so 9.98 s left reads as 10 and 0 appears only when the length has passed.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, ad.length - ad.Elapsed(now))));
  if (ui::Label* label = countdown_.Get()) {
    if (ad.format == AdFormat::Rewarded)
      label->SetText(ad.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(left) + " s");
    else
      label->SetText(left > 0 ? "Ends in " + std::to_string(left) + " s" : "Ad finished");
  }
  const bool canClose = ad.CanClose(now);
  if (SceneObject* close = close_.Get(); close && canClose && !close->ActiveSelf()) close->SetActive(true);
  // OnCreate blocked the keys, so Esc has to be read past that block. The close comes last because
  // ad refers to the SDK's own state.
  if (canClose && GetScene().GetInput().KeyPressedUnblocked(engine::keys::Escape)) sdk->CloseShowingAd();
}

const std::string& TestAdView::CountdownText() const {
  static const std::string kEmpty;
  const ui::Label* label = countdown_.Get();
  return label ? label->GetText() : kEmpty;
}

bool TestAdView::CloseShown() const {
  const SceneObject* close = close_.Get();
  return close && close->ActiveSelf();
}

}  // namespace sdk

/*
 * Builds the ad test screen's objects in code and wires each key to a method of AdTestScreen. The
 * screen component is made first, because the rows and status labels that follow store their
 * handles in it; from then on the screen writes into those labels by itself. Key and LeftLabel
 * hold the shared styling, and BuildRow repeats one card layout for each ad kind. Keys reach the
 * screen through a handle, so a click after the screen is gone does nothing.
 */
#include "adtest/ad_test_scene.h"

#include <string>

#include "adtest/ad_test_screen.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/root.h"
#include "ui/hud_parts.h"

namespace {

namespace ui = engine::ui;
using engine::SceneObject;
using hud_parts::At;

constexpr glm::vec2 kReference{1080, 1920};
constexpr glm::vec2 kTop{0.5f, 0};
constexpr float kFirstRowY = 470;
// Larger than the row height of 260, which leaves a gap of 30; the rows sit at 470, 760, 1050 and
// 1340.
constexpr float kRowStep = 290;
constexpr glm::vec2 kRowSize{1000, 260};
constexpr glm::vec2 kKeySize{210, 86};

engine::Handle<ui::Label> HandleOf(ui::Label& label) { return engine::Handle<ui::Label>(&label); }

// Read by row index, so the order must follow kAdTestKinds.
constexpr const char* kTitles[] = {"Interstitial", "Rewarded", "Banner", "Audio logo"};

ui::Button& Key(engine::Scene& scene, const std::string& name, SceneObject& parent, const ui::NodeDef& def,
                const char* caption, engine::Color fill) {
  // The caption colour follows from the fill: the warm fill takes its own text colour, any other
  // fill takes white.
  const engine::Color text = fill == hud_parts::kWarm ? hud_parts::kWarmText : engine::colors::White;
  return hud_parts::AddButton(scene, name.c_str(), parent, def, caption, fill, text);
}

ui::Label& LeftLabel(engine::Scene& scene, const std::string& name, SceneObject& parent, glm::vec2 offset,
                     const std::string& text, float size, engine::Color color) {
  ui::Label& label = hud_parts::AddLabel(scene, name.c_str(), parent, At({0, 0}, {700, 56}, offset), text, size, color);
  label.align = ui::HorizontalAlign::Left;
  return label;
}

// The kind's name prefixes each object name in the row, which keeps the names of the four rows
// apart, as in BannerLoad and RewardedLoad. The index sets the row's height on the screen and its
// title.
void BuildRow(engine::Scene& scene, SceneObject& root, AdTestScreen& screen, AdTestKind kind, int index) {
  const std::string name = AdTestKindName(kind);
  SceneObject& card =
      ui::CreateNode(scene, name + "Row", &root, At(kTop, kRowSize, {0, kFirstRowY + kRowStep * index}));
  hud_parts::AddCard(card, hud_parts::kCard, 28, false);
  LeftLabel(scene, name + "Title", card, {390, 50}, kTitles[index], 50, hud_parts::kWarm);
  AdTestScreen::Row& row = screen.RowOf(kind);
  // Starts empty because the screen's Refresh rewrites it every frame. The event label below gets
  // its first text here, since Note changes it just when something happens.
  row.state = HandleOf(LeftLabel(scene, name + "State", card, {390, 130}, "", 36, engine::colors::White));
  row.event =
      HandleOf(LeftLabel(scene, name + "Event", card, {390, 200}, screen.EventText(kind), 30, hud_parts::kMuted));

  const engine::Handle<AdTestScreen> self(&screen);
  Key(scene, name + "Load", card, At({1, 0}, kKeySize, {-130, 70}), "Load", hud_parts::kQuiet)
      .onClick.Add([self, kind] {
        if (AdTestScreen* s = self.Get()) s->Load(kind);
      });
  const bool banner = kind == AdTestKind::Banner;
  Key(scene, name + "Show", card, At({1, 0}, kKeySize, {-130, 180}), "Show", hud_parts::kCool)
      .onClick.Add([self, kind] {
        if (AdTestScreen* s = self.Get()) s->Show(kind);
      });
  if (banner) {
    // Placed 230 to the left of Show; with keys 210 wide that leaves 20 between them.
    Key(scene, name + "Hide", card, At({1, 0}, kKeySize, {-360, 180}), "Hide", hud_parts::kQuiet).onClick.Add([self] {
      if (AdTestScreen* s = self.Get()) s->HideBanner();
    });
  }
}

}  // namespace

AdTestScreen& BuildAdTestScene(engine::Scene& scene) {
  // Lives until the function returns, so it spans the making of every object below.
  engine::Scene::BuildScope scope(scene);
  scene.CreateObject("Main Camera").AddComponent<engine::Camera>();

  SceneObject& object = scene.CreateObject("AdTest");
  object.AddComponent<ui::Root>(kReference);
  auto& screen = object.AddComponent<AdTestScreen>();
  const engine::Handle<AdTestScreen> self(&screen);

  hud_parts::AddLabel(scene, "Title", object, At(kTop, {1000, 90}, {0, 90}), "Ad test", 72, engine::colors::White);
  screen.adsStatus = HandleOf(
      hud_parts::AddLabel(scene, "AdsStatus", object, At(kTop, {1000, 60}, {0, 175}), "", 38, hud_parts::kMuted));
  Key(scene, "InitializeAds", object, At(kTop, {460, 100}, {-250, 275}), "Initialize ads", hud_parts::kWarm)
      .onClick.Add([self] {
        if (AdTestScreen* s = self.Get()) s->InitializeAds();
      });
  // The 4 has to match the number of kinds, as must the 4 in servicesY, which puts the service
  // keys under the last row: 470 + 290 * 4 - 40 = 1590.
  for (int i = 0; i < 4; ++i) BuildRow(scene, object, screen, kAdTestKinds[i], i);

  const float servicesY = kFirstRowY + kRowStep * 4 - 40;
  struct ServiceKey {
    const char* name;
    const char* caption;
    // A member function pointer lets one loop wire all the service keys; an action must take no
    // arguments and return void.
    void (AdTestScreen::*action)();
  };
  constexpr ServiceKey kServices[] = {
      {"RequestReview", "Request review", &AdTestScreen::RequestReview},
      {"ClearStage10", "Clear stage 10", &AdTestScreen::ClearStage10},
      {"LogCustomEvent", "Log custom event", &AdTestScreen::LogCustomEvent},
  };
  for (int i = 0; i < 3; ++i) {
    const ServiceKey& k = kServices[i];
    // The x offsets come out as -340, 0 and 340, so keys 320 wide stand 20 apart.
    Key(scene, k.name, object, At(kTop, {320, 84}, {-340.0f + 340.0f * i, servicesY}), k.caption, hud_parts::kQuiet)
        .onClick.Add([self, action = k.action] {
          if (AdTestScreen* s = self.Get()) (s->*action)();
        });
  }
  screen.servicesStatus = HandleOf(hud_parts::AddLabel(
      scene, "ServicesStatus", object, At(kTop, {1000, 56}, {0, servicesY + 90}), "", 34, hud_parts::kMuted));
  Key(scene, "BackToGame", object, At(kTop, {460, 100}, {250, 275}), "Back to game", hud_parts::kCool)
      .onClick.Add([self] {
        if (AdTestScreen* s = self.Get()) s->BackToGame();
      });
  return screen;
}

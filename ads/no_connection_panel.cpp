/*
 * Builds the offline cover once, as a hidden panel under its own modal root, and wires its Retry
 * button to the ads handler. The returned panel is what gets switched on and off, not the root
 * above it. Nothing here checks the connection: Retry hands that to the handler.
 */
#include "ads/no_connection_panel.h"

#include "ads/orvik_ads_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"

namespace OrvikAds {
namespace {

namespace ui = engine::ui;

constexpr engine::Color kCover{0.05f, 0.06f, 0.09f, 0.97f};
constexpr engine::Color kMuted{0.66f, 0.69f, 0.76f, 1};
constexpr engine::Color kCool{0.30f, 0.56f, 0.96f, 1};

ui::NodeDef Centred(glm::vec2 size, glm::vec2 offset) { return ui::CentredAt({0.5f, 0.5f}, size, offset); }

}  // namespace

engine::SceneObject& BuildNoConnectionPanel(engine::Scene& scene) {
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& rootObject = scene.CreateObject("No Connection Display");
  auto& root = rootObject.AddComponent<ui::Root>(glm::vec2(1080, 1920));
  root.sortOrder = kNoConnectionSortOrder;
  root.modal = true;
  engine::SceneObject& panel = ui::CreateNode(scene, kNoConnectionPanel, &rootObject, ui::NodeDef::Fill());
  panel.AddComponent<ui::Panel>(kCover).pointerTarget = true;  // the game under it takes no touch
  ui::CreateNode(scene, "Title", &panel, Centred({900, 100}, {0, -160})).AddComponent<ui::Label>("No connection", 64);
  auto& body = ui::CreateNode(scene, "Body", &panel, Centred({820, 150}, {0, -30}))
                   .AddComponent<ui::Label>("The game needs the internet. Check your connection.", 40, kMuted);
  body.wrap = true;
  engine::SceneObject& retry = ui::CreateNode(scene, kNoConnectionRetryButton, &panel, Centred({420, 120}, {0, 150}));
  retry.AddComponent<ui::Panel>(kCool, 60);
  // Looks the handler up at click time, so the button holds no pointer to one that may be gone.
  retry.AddComponent<ui::Button>().onClick.Add([] {
    // The argument is ignored: the call tests reachability again, so a Retry while still offline
    // leaves the cover up.
    if (OrvikAdsHandler* ads = OrvikAdsHandler::Instance.Get()) ads->ToggleNoConnectionPanel(false);
  });
  ui::CreateNode(scene, "Caption", &retry, ui::NodeDef::Fill()).AddComponent<ui::Label>("Retry", 50);
  panel.SetActive(false);
  return panel;
}

}  // namespace OrvikAds

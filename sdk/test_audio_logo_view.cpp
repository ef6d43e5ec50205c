/*
 * Shows a small badge with a progress bar while an audio ad plays. OnCreate builds the nodes and
 * Place sets their position and size again each frame, so changes in the parent rectangle or
 * screen scale are followed. SetProgress stores the played share, which the bar takes up at the
 * next Place, while the caption changes at once.
 */
#include "sdk/test_audio_logo_view.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "sdk/test_banner_view.h"

namespace sdk {

namespace ui = engine::ui;

void TestAudioLogoView::OnCreate() {
  engine::Scene& scene = GetScene();
  // A linked logo is laid out by its parent's interface; only a free-standing one needs a root of
  // its own.
  if (!linked_) {
    auto& root = Object().AddComponent<ui::Root>(glm::vec2{1080, 1920});
    root.sortOrder = kSortOrder;
    root.blocksPointer = false;
  }
  engine::SceneObject& badge = ui::CreateNode(scene, "Badge", &Object(), ui::NodeDef::Pinned({0, 0}, {100, 100}));
  auto& panel = badge.AddComponent<ui::Panel>(engine::Color{0.98f, 0.78f, 0.25f, 1}, 50);
  panel.outlineColor = engine::Color{0.25f, 0.18f, 0.05f, 1};
  panel.outlineWidth = 3;
  panel.pointerTarget = false;
  engine::SceneObject& caption = ui::CreateNode(scene, "Caption", &badge, ui::NodeDef::Fill(8));
  auto& label = caption.AddComponent<ui::Label>("AD", 30, engine::Color{0.2f, 0.12f, 0.02f, 1});
  label.wrap = false;
  ui::NodeDef barDef = ui::NodeDef::Pinned({0, 1}, {0, 10}, {0, 0});
  engine::SceneObject& bar = ui::CreateNode(scene, "Played", &badge, barDef);
  bar.AddComponent<ui::Panel>(engine::Color{0.2f, 0.55f, 0.95f, 1}).pointerTarget = false;
  badge_ = engine::Handle<ui::Node>(badge.GetComponent<ui::Node>());
  bar_ = engine::Handle<ui::Node>(bar.GetComponent<ui::Node>());
  caption_ = engine::Handle<ui::Label>(&label);
  Place();
}

void TestAudioLogoView::OnFrame() { Place(); }

// Linked: inside the parent rectangle at its anchor point; otherwise at the screen anchor and
// pixel offset, in the own root's units.
void TestAudioLogoView::Place() {
  ui::Node* badge = badge_.Get();
  if (!badge) return;
  glm::vec2 anchor = TestBannerView::Anchor(linked_ ? linkedPosition_ : placement_.anchor);
  // A size of 0 means the SDK's default size.
  float size = placement_.size > 0 ? static_cast<float>(placement_.size) : AudioLogoAdUnit::kDefaultLogoSize;
  glm::vec2 offset{static_cast<float>(placement_.offsetX), static_cast<float>(placement_.offsetY)};
  if (linked_) {
    const engine::SceneObject* parent = Object().Parent();
    const ui::Node* rect = parent ? parent->GetComponent<ui::Node>() : nullptr;
    // The shorter side keeps the badge square and inside the rectangle: 300 x 120 gives 120.
    if (rect && flexibleSize_) size = std::min(rect->size.x, rect->size.y);
    offset = {0, 0};
  } else if (const ui::Root* root = Object().GetComponent<ui::Root>()) {
    // Turns pixels into root units: at a scale of 0.5, 100 pixels become 200 units. The lower
    // bound prevents a division by zero.
    const float k = std::max(root->ScreenScale(), 1e-3f);
    size /= k;
    offset /= k;
  }
  // Using the anchor as pivot too keeps the badge inside the edge it is anchored to.
  badge->anchorMin = badge->anchorMax = badge->pivot = anchor;
  badge->size = {size, size};
  badge->Object().SetLocalPosition(glm::vec3(offset, 0));
  // At size 100 and a quarter played the bar is 25 wide and 10 high; below size 60 the height
  // stays at 6.
  if (ui::Node* bar = bar_.Get()) bar->size = {size * progress_, std::max(6.0f, size * 0.1f)};
}

void TestAudioLogoView::SetProgress(float fraction, bool paused) {
  progress_ = std::clamp(fraction, 0.0f, 1.0f);
  if (ui::Label* label = caption_.Get()) label->SetText(paused ? "II" : "AD");
}

}  // namespace sdk

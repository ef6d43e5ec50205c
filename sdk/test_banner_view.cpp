/*
 * Draws a test banner strip for one ad unit and works out the band of the screen it occupies.
 * OnCreate takes the position from the SDK's banner state and builds the strip; OnFrame looks the
 * state up again by ad unit id to show or hide the strip and refresh its text. Band depends on the
 * root and the stored position, not on whether the strip is drawn.
 */
#include "sdk/test_banner_view.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/scene.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "sdk/mediation_sdk.h"

namespace sdk {

namespace ui = engine::ui;

// Positions outside 0 to 8 fall back to 7, the bottom centre. In the middle row the centre (3)
// comes before left (4) and right (5).
glm::vec2 TestBannerView::Anchor(int position) {
  static constexpr glm::vec2 kAnchors[] = {{0, 0},    {0.5f, 0}, {1, 0},    {0.5f, 0.5f}, {0, 0.5f},
                                           {1, 0.5f}, {0, 1},    {0.5f, 1}, {1, 1}};
  return position >= 0 && position <= 8 ? kAnchors[position] : kAnchors[7];
}

void TestBannerView::OnCreate() {
  const MediationSdk* sdk = MediationSdk::Instance();
  const BannerState* banner = sdk ? sdk->Banner(adUnitId_) : nullptr;
  engine::Scene& scene = GetScene();
  auto& root = Object().AddComponent<ui::Root>(glm::vec2{1080, 1920});
  root.sortOrder = kSortOrder;
  // Read once here; OnFrame does not move the strip if the banner's position changes later.
  position_ = banner ? banner->position : 7;
  const glm::vec2 anchor = Anchor(position_);
  engine::SceneObject& strip = ui::CreateNode(scene, kStripName, &Object(), ui::NodeDef::Pinned(anchor, kSize));
  auto& panel = strip.AddComponent<ui::Panel>(engine::Color{0.93f, 0.93f, 0.88f, 1.0f});
  panel.outlineColor = engine::Color{0.35f, 0.40f, 0.55f, 1};
  panel.outlineWidth = 3;
  engine::SceneObject& caption = ui::CreateNode(scene, "Caption", &strip, ui::NodeDef::Fill(12));
  auto& label = caption.AddComponent<ui::Label>("Test banner", 40, engine::Color{0.15f, 0.18f, 0.25f, 1});
  label.wrap = false;
  strip_ = strip.Self();
  caption_ = engine::Handle<ui::Label>(&label);
  OnFrame();
}

void TestBannerView::OnFrame() {
  const MediationSdk* sdk = MediationSdk::Instance();
  const BannerState* banner = sdk ? sdk->Banner(adUnitId_) : nullptr;
  const bool show = banner && banner->shown && banner->loaded;
  engine::SceneObject* strip = strip_.Get();
  if (!strip) return;
  // Compares first, so SetActive is called only on a change.
  if (strip->ActiveSelf() != show) strip->SetActive(show);
  if (ui::Label* label = caption_.Get(); label && banner)
    label->SetText("Test banner - " + banner->networkName + " - refresh " + std::to_string(banner->refreshes));
}

engine::ui::ScreenRect TestBannerView::Band(glm::vec2 screen) const {
  const ui::Root* root = Object().GetComponent<ui::Root>();
  const glm::vec2 anchor = Anchor(position_);
  if (!root || anchor.y == 0.5f) return {};
  // The root spans the whole screen; its scale there gives the strip's height in pixels.
  const glm::vec2 ref = glm::max(root->referenceResolution, glm::vec2(1));
  // Sides below one pixel count as 1, which keeps the logarithms below finite.
  const glm::vec2 size = glm::max(screen, glm::vec2(1));
  const float m = std::clamp(root->match, 0.0f, 1.0f);
  // Blends the width and height scales by match on a logarithmic scale. A 540 x 960 screen on the
  // 1080 x 1920 reference has 0.5 both ways, so the strip's 150 units become 75 pixels and a
  // bottom band starts at 885.
  const float height = kSize.y * std::exp((1 - m) * std::log(size.x / ref.x) + m * std::log(size.y / ref.y));
  return {0, anchor.y == 0 ? 0 : screen.y - height, screen.x, height};
}

bool TestBannerView::StripShown() const {
  const engine::SceneObject* strip = strip_.Get();
  return strip && strip->ActiveSelf();
}

}  // namespace sdk

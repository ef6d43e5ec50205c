/*
 * Builds a full-screen overlay that waits for one press, then hides itself and emits OnClick.
 * Build puts the cover and the caption under a modal root, and OnFrame accepts a press only when
 * the topmost hit belongs to that root. Waiting lets other code ask whether such an overlay is
 * still active.
 */
#include "ui/tap_to_start.h"

#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"
#include "ui/hud_parts.h"

namespace ui = engine::ui;

void TapToStart::OnFrame() {
  const engine::Input& input = GetScene().GetInput();
  if (!input.PointerPressed()) return;
  // A press on a layer above (the consent dialog, an ad) is that layer's.
  if (ui::FramePointerHit(GetScene(), input.PointerPosition()).root != Object().GetComponent<ui::Root>()) return;
  // Hidden before the signal goes out, so a listener that calls Waiting no longer counts this
  // overlay.
  Object().SetActive(false);
  OnClick.Emit();
}

bool TapToStart::Waiting(const engine::Scene& scene) {
  for (const TapToStart* t : scene.Components<TapToStart>()) {
    if (t->IsActiveAndEnabled()) return true;
  }
  return false;
}

TapToStart& TapToStart::Build(engine::Scene& scene) {
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& rootObject = scene.CreateObject(kObjectName);
  auto& root = rootObject.AddComponent<ui::Root>(glm::vec2(1080, 1920));
  root.sortOrder = kSortOrder;
  root.modal = true;
  engine::SceneObject& cover = ui::CreateNode(scene, kCoverName, &rootObject, ui::NodeDef::Fill());
  // As a pointer target the cover gives presses anywhere on screen a hit under this root, which
  // OnFrame compares against.
  cover.AddComponent<ui::Panel>(engine::Color{0.03f, 0.04f, 0.07f, 0.45f}).pointerTarget = true;
  hud_parts::AddLabel(scene, "Caption", cover, ui::CentredAt({0.5f, 0.72f}, {900, 120}, {0, 0}), "Tap to start", 72);
  return rootObject.AddComponent<TapToStart>();
}

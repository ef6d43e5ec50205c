#pragma once
// What the simulated SDKs' own screens are laid out with: a modal layer with its card, rectangles
// placed by their centres and single-line labels.
#include <string>

#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"

namespace sdk {

using engine::ui::CentredAt;

/// A label on one line filling a new node `name` under `parent`.
inline engine::ui::Label& AddViewLabel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                                       const engine::ui::NodeDef& def, float size, std::string text,
                                       engine::Color color = engine::colors::White) {
  engine::SceneObject& object = engine::ui::CreateNode(scene, name, &parent, def);
  auto& label = object.AddComponent<engine::ui::Label>(std::move(text), size, color);
  label.wrap = false;
  return label;
}

/// How a screen's card looks over its backdrop.
struct ViewCardLook {
  engine::Color backdrop;
  glm::vec2 size;
  engine::Color fill;
  float corners;
  engine::Color outline;
  float outlineWidth;
};

/// Makes `self` a modal layer above the game (sortOrder) with a full-screen backdrop and a card
/// centred on it; returns the card.
inline engine::SceneObject& AddViewCard(engine::Scene& scene, engine::SceneObject& self, int sortOrder,
                                        const ViewCardLook& look) {
  auto& root = self.AddComponent<engine::ui::Root>(glm::vec2{1080, 1920});
  root.sortOrder = sortOrder;
  root.modal = true;
  engine::SceneObject& backdrop = engine::ui::CreateNode(scene, "Backdrop", &self, engine::ui::NodeDef::Fill());
  backdrop.AddComponent<engine::ui::Panel>(look.backdrop);
  engine::SceneObject& card =
      engine::ui::CreateNode(scene, "Card", &backdrop, CentredAt({0.5f, 0.5f}, look.size, {0, 0}));
  auto& panel = card.AddComponent<engine::ui::Panel>(look.fill, look.corners);
  panel.outlineColor = look.outline;
  panel.outlineWidth = look.outlineWidth;
  return card;
}

}  // namespace sdk

#pragma once
// What the simulated SDKs' own screens are laid out with: rectangles placed by their centres and
// single-line labels.
#include <string>

#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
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

}  // namespace sdk

/*
 * Builds small interface pieces as nodes with their components attached. AddKey puts a panel and a
 * button on one node and uses AddCaption for a child node that fills it.
 */
#include "engine/ui/widget_builders.h"

#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace engine::ui {

NodeDef CentredAt(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  NodeDef def = NodeDef::Pinned(anchor, size, offset);
  def.pivot = {0.5f, 0.5f};
  return def;
}

Label& AddCaption(Scene& scene, SceneObject& parent, const NodeDef& def, std::string text, float size, Color color) {
  SceneObject& object = CreateNode(scene, "Text", &parent, def);
  auto& label = object.AddComponent<Label>(std::move(text), size, color);
  label.wrap = false;
  label.richText = false;
  return label;
}

Button& AddKey(Scene& scene, std::string name, SceneObject& parent, const NodeDef& def, const std::string& caption,
               Color fill, std::function<void()> onClick) {
  SceneObject& object = CreateNode(scene, std::move(name), &parent, def);
  // Corner radius and caption size come from def.size.y, not from the laid-out rectangle: a height
  // of 80 gives 40 and 36.
  object.AddComponent<Panel>(fill, def.size.y * 0.5f);
  auto& button = object.AddComponent<Button>();
  AddCaption(scene, object, NodeDef::Fill(), caption, def.size.y * 0.45f);
  button.onClick.Add(std::move(onClick));
  return button;
}

}  // namespace engine::ui

/*
 * Builds the display's reusable pieces by creating interface nodes in a scene and adding panels,
 * labels and buttons to them. The larger pieces are made of the smaller: a button puts its caption
 * on with AddLabel, and a modal gets its card from AddCard. Nothing is kept here between calls, so
 * callers hold on to the references and pointers they get back.
 */
#include "ui/hud_parts.h"

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/label.h"
#include "engine/ui/overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget_builders.h"

namespace hud_parts {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

constexpr Color kModalCard{0.13f, 0.14f, 0.19f, 0.98f};
constexpr Color kCardEdge{1, 1, 1, 0.08f};
// At 0.66 opacity about a third of what lies behind still shows through.
constexpr Color kBackdrop{0.02f, 0.02f, 0.04f, 0.66f};

}  // namespace

ui::NodeDef At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) { return ui::CentredAt(anchor, size, offset); }

ui::Label& AddLabel(engine::Scene& scene, const char* name, SceneObject& parent, const ui::NodeDef& def,
                    std::string text, float size, Color color) {
  SceneObject& object = ui::CreateNode(scene, name, &parent, def);
  auto& label = object.AddComponent<ui::Label>(std::move(text), size, color);
  label.wrap = false;
  return label;
}

ui::Panel& AddCard(SceneObject& object, Color color, float corners, bool catchesPointer) {
  auto& panel = object.AddComponent<ui::Panel>(color, corners);
  panel.outlineColor = kCardEdge;
  panel.outlineWidth = 2;
  panel.pointerTarget = catchesPointer;
  return panel;
}

// Corner radius and caption size both follow def.size.y: a height of 100 gives corners of 50,
// which makes the ends round, and text of size 42. A def with height 0 would lose both.
ui::Button& AddButton(engine::Scene& scene, const char* name, SceneObject& parent, const ui::NodeDef& def,
                      const char* caption, Color fill, Color text) {
  SceneObject& object = ui::CreateNode(scene, name, &parent, def);
  object.AddComponent<ui::Panel>(fill, def.size.y * 0.5f);
  auto& button = object.AddComponent<ui::Button>();
  AddLabel(scene, "Caption", object, ui::NodeDef::Fill(), caption, def.size.y * 0.42f, text);
  return button;
}

Modal AddModal(engine::Scene& scene, const char* name, SceneObject& parent, glm::vec2 cardSize) {
  SceneObject& holder = ui::CreateNode(scene, name, &parent, ui::NodeDef::Fill());
  holder.AddComponent<ui::Overlay>();
  SceneObject& root = ui::CreateNode(scene, "Root", &holder, ui::NodeDef::Fill());
  auto& group = root.AddComponent<ui::Group>(0.0f);
  // Group and backdrop sit on root with the card beneath it, so one opacity covers them all.
  root.AddComponent<ui::Panel>(kBackdrop);
  SceneObject& card = ui::CreateNode(scene, "Card", &root, At({0.5f, 0.5f}, cardSize, {0, 0}));
  AddCard(card, kModalCard, 44, true);
  return {&holder, &root, &group, &card};
}

}  // namespace hud_parts

#pragma once
// The pieces the display's builders make their widgets of: centred rectangles, one-line labels,
// cards, pill buttons and modals that fade in over a backdrop.
#include <glm/vec2.hpp>
#include <string>

#include "engine/graphics/color.h"
#include "engine/scene.h"
#include "engine/ui/node.h"

namespace engine::ui {
class Button;
class Group;
class Label;
class Panel;
}  // namespace engine::ui

namespace hud_parts {

/// A rectangle whose centre sits `offset` away from `anchor` of its parent: layouts are written in centres.
engine::ui::NodeDef At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset);

/// A one-line label on a new node.
engine::ui::Label& AddLabel(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                            const engine::ui::NodeDef& def, std::string text, float size,
                            engine::Color color = engine::colors::White);

/// A dark card with a faint edge on `object`.
engine::ui::Panel& AddCard(engine::SceneObject& object, engine::Color color, float corners, bool catchesPointer);

/// A pill of `fill` with its caption.
engine::ui::Button& AddButton(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                              const engine::ui::NodeDef& def, const char* caption, engine::Color fill,
                              engine::Color text);

/// A modal: a holder for the component, and under it the node that opens and closes, with the
/// group that fades it and a backdrop that keeps the board from taking touches meanwhile.
struct Modal {
  engine::SceneObject* holder;
  engine::SceneObject* root;
  engine::ui::Group* group;
  engine::SceneObject* card;
};

/// A modal over the whole screen (an Overlay), its group at opacity 0.
Modal AddModal(engine::Scene& scene, const char* name, engine::SceneObject& parent, glm::vec2 cardSize);

}  // namespace hud_parts

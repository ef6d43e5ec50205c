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

// One palette for the whole display: dark cards like the money strip, one warm accent for
// selling and one cool accent for going on.
inline constexpr engine::Color kCard{0.10f, 0.11f, 0.15f, 0.88f};
inline constexpr engine::Color kTrack{0.20f, 0.21f, 0.27f, 1};
inline constexpr engine::Color kFill{0.40f, 0.80f, 0.56f, 1};
inline constexpr engine::Color kMuted{0.66f, 0.69f, 0.76f, 1};
inline constexpr engine::Color kWarm{0.98f, 0.74f, 0.28f, 1};
inline constexpr engine::Color kWarmText{0.18f, 0.12f, 0.04f, 1};
inline constexpr engine::Color kCool{0.30f, 0.56f, 0.96f, 1};
inline constexpr engine::Color kQuiet{0.24f, 0.26f, 0.32f, 1};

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

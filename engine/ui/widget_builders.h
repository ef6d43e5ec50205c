#pragma once
// The few pieces every panel of the game is made of, built in one call each: a rectangle placed
// by its centre, a one-line caption, and a rounded key with a caption that runs a callback.
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/graphics/color.h"
#include "engine/ui/node.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Button;
class Label;

/// A rectangle of `size` whose centre sits `offset` away from `anchor` of its parent.
NodeDef CentredAt(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset);
/// A plain one-line label (no wrapping, no colour tags) on a new node named "Text".
Label& AddCaption(Scene& scene, SceneObject& parent, const NodeDef& def, std::string text, float size,
                  Color color = colors::White);
/// A key: a panel of `fill` rounded to a pill, a button, and its caption at 45% of its height.
Button& AddKey(Scene& scene, std::string name, SceneObject& parent, const NodeDef& def, const std::string& caption,
               Color fill, std::function<void()> onClick);

}  // namespace engine::ui

#pragma once
// Where an interface object sits inside its parent's rectangle, in interface units (the root's
// reference resolution; y points down). The anchors pick points of the parent's rectangle as
// fractions (0,0 top-left .. 1,1 bottom-right); equal anchors pin a fixed-size rectangle to
// one point, spread anchors stretch it with the parent. The object's local position moves the
// rectangle from its anchored place, and its local scale grows it round its pivot (children
// too), so position, scale and activity tweens work on interface objects as on any other.
// An object under a Root without a Node fills its parent's rectangle.
#include <glm/vec2.hpp>
#include <string>

#include "engine/component.h"
#include "engine/ui/screen_rect.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {

struct NodeDef {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 size{100, 100};  ///< added to the span between the anchors
  glm::vec2 offset{0, 0};    ///< becomes the object's local position

  /// A rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `offset`.
  static NodeDef Pinned(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0});
  /// Fills the parent, less a margin on every side.
  static NodeDef Fill(float margin = 0);
};

/// The rectangle that anchors, pivot and size give inside a parent rectangle, moved by offset;
/// `pivotPoint` gets the point it scales round. Both in the parent's units.
ScreenRect PlaceRect(const NodeDef& def, const ScreenRect& parent, glm::vec2 offset, glm::vec2* pivotPoint = nullptr);

class Node : public Component {
 public:
  Node() = default;
  explicit Node(const NodeDef& def)
      : anchorMin(def.anchorMin), anchorMax(def.anchorMax), pivot(def.pivot), size(def.size) {}

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 size{100, 100};

  /// PlaceRect with this node's anchors, pivot and size.
  ScreenRect Place(const ScreenRect& parent, glm::vec2 offset, glm::vec2* pivotPoint = nullptr) const {
    return PlaceRect({anchorMin, anchorMax, pivot, size, {}}, parent, offset, pivotPoint);
  }
};

/// Makes an interface object with a Node under parent (at the root when parent is nullptr).
SceneObject& CreateNode(Scene& scene, std::string name, SceneObject* parent, const NodeDef& def = {});

}  // namespace engine::ui

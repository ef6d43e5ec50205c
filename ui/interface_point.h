#pragma once
// Screen pixels and interface positions, for effects that fly across the interface: where an
// interface object's pivot is on the screen, and which local position puts a child's pivot on a
// screen pixel. Both lay the object's root out once, so call them per effect, not per frame.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class SceneObject;
}
namespace engine::ui {
struct NodeDef;
}

namespace Orvik::Genericsystems {

/// The pixel under an interface object's pivot; nothing when it is not laid out (inactive,
/// hidden, not under a root).
std::optional<glm::vec2> PivotPixelOf(const engine::SceneObject& object);

/// The local position that puts the pivot of a child placed by `childNode` (the parent's whole
/// rectangle when null) on `pixel`; nothing when the parent is not laid out.
std::optional<glm::vec3> LocalPositionAtPixel(const engine::SceneObject& parent, const engine::ui::NodeDef* childNode,
                                              glm::vec2 pixel);

}  // namespace Orvik::Genericsystems

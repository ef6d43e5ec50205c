#pragma once
// A collider's shape in world units: what the collision world builds its Bullet shape from.
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

struct ColliderShape {
  enum class Kind : std::uint8_t { Sphere, Box, Cylinder };
  Kind kind = Kind::Sphere;
  /// Sphere: the radius in every component. Box: half the size. Cylinder: half the height on its
  /// axis and the radius on the other two.
  glm::vec3 halfExtents{0.5f};
  int axis = 1;  ///< cylinder axis: 0 = x, 1 = y, 2 = z
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace engine

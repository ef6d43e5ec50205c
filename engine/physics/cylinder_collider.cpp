/*
 * Turns radius and height into world half extents, with absolute values so that mirrored scales
 * stay positive.
 */
#include "engine/physics/cylinder_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace engine {

ColliderShape CylinderCollider::WorldShape() const {
  const glm::vec3 s = glm::abs(Object().LossyScale());
  const int a = static_cast<int>(axis);
  // For a = 2 the other axes are 0 and 1.
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  ColliderShape shape{ColliderShape::Kind::Cylinder, glm::vec3(std::abs(radius) * across), a};
  shape.halfExtents[a] = std::abs(height) * s[a] * 0.5f;
  return shape;
}

}  // namespace engine

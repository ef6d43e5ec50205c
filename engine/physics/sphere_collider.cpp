/*
 * Works out a sphere collider's size in the world.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
  const glm::vec3 s = glm::abs(Object().LossyScale());
  // Absolute values keep a mirrored scale or negative radius from giving a negative size.
  const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
  return {ColliderShape::Kind::Sphere, glm::vec3(r), 1};
}

}  // namespace engine

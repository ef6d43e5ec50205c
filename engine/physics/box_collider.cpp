/*
 * Halves the scaled edges: size 2 at scale -3 gives half extent 3.
 */
#include "engine/physics/box_collider.h"

#include "engine/scene_object.h"

namespace engine {

ColliderShape BoxCollider::WorldShape() const {
  return {ColliderShape::Kind::Box, glm::abs(size * Object().LossyScale()) * 0.5f, 1};
}

}  // namespace engine

#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A box along its object's axes.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(glm::vec3 size) : size(size) {}

  glm::vec3 size{1, 1, 1};  ///< full edge lengths in the object's local units

  ColliderShape WorldShape() const override;
  ColliderShape Dimensions() const override { return {ColliderShape::Kind::Box, size, 1}; }
};

}  // namespace engine

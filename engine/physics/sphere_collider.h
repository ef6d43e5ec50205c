#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A sphere; under non-uniform scale it takes the largest axis, staying a sphere.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) : radius(radius) {}

  float radius = 0.5f;

  ColliderShape WorldShape() const override;
  ColliderShape Dimensions() const override { return {ColliderShape::Kind::Sphere, glm::vec3(radius), 1}; }
};

}  // namespace engine

#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A solid cylinder along one of its object's axes; under non-uniform scale the radius takes the
/// larger of the two other axes.
class CylinderCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  CylinderCollider() = default;
  CylinderCollider(float radius, float height, Axis axis = Axis::Y) : radius(radius), height(height), axis(axis) {}

  float radius = 0.5f;
  float height = 1.0f;
  Axis axis = Axis::Y;

  ColliderShape WorldShape() const override;
  ColliderShape Dimensions() const override {
    return {ColliderShape::Kind::Cylinder, glm::vec3(radius, height, radius), static_cast<int>(axis)};
  }
};

}  // namespace engine

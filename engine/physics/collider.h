#pragma once
// The base of the collision shapes on scene objects. A collider takes part in ray casts and contact
// reports while it is active and enabled; it follows its object's world position, rotation and
// lossy scale, read again before every physics step and every ray cast.
//
// Contacts are reported only for pairs in which at least one collider is a trigger, to every
// active and enabled component of both objects (Component::OnContactBegin / Stay / End).
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/physics/collider_shape.h"

namespace engine {

class PhysicsWorld;
struct ColliderBody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0};  ///< the shape's centre in the object's local space

  /// The shape in world units for the object's current scale.
  virtual ColliderShape WorldShape() const = 0;
  /// Its own sizes, before any scale: the world shape changes only with these or the object.
  virtual ColliderShape Dimensions() const = 0;
  /// The world position of the shape's centre.
  glm::vec3 WorldCenter() const;
  /// True while it is in the collision world (active and enabled).
  bool InWorld() const { return world_ != nullptr; }

  // Registration with the scene's collision world; final so no collider type can skip it.
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderBody* body_ = nullptr;
};

}  // namespace engine

#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/scene.h"

namespace engine {

Collider::~Collider() {
  // The scene disables every component before freeing it; this only guards against a leak.
  if (world_) world_->Forget(*this);
}

glm::vec3 Collider::WorldCenter() const { return Object().TransformPoint(center); }

void Collider::OnEnable() { GetScene().Physics().Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace engine

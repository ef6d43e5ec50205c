#include "board/multiplier_gear.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/clock.h"
#include "engine/scene_object.h"

engine::Handle<MultiplierGearManager> MultiplierGearManager::instance;

void MultiplierGear::RotateGear() {
  if (!isRevealed) return;
  engine::SceneObject* body = gear.Get();
  if (!body) return;
  const glm::vec3 d = glm::radians(rotateAmount * Time().deltaTime);
  body->SetLocalRotation(glm::normalize(body->LocalRotation() * glm::quat(d)));
}

void MultiplierGearManager::UpdateSpeed(float newSpeed) {
  for (const auto& h : multiplierGears) {
    if (MultiplierGear* m = h.Get()) m->rotateAmount.y = newSpeed * -10.0f;
  }
}

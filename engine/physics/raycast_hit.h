#pragma once
#include <glm/vec3.hpp>

namespace engine {

class Collider;

/// The nearest hit of a ray cast. The collider pointer is for use at once; keep a Handle to hold on.
struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};  ///< unit length, facing the ray
  float distance = 0;   ///< from the ray's origin to the point
};

}  // namespace engine

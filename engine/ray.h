#pragma once
#include <glm/vec3.hpp>

namespace engine {

/// A half-line in world space, for ray casts and screen picking.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  ///< unit length
};

}  // namespace engine

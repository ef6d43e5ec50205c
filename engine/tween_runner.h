#pragma once
// Placeholder until tweens land: the scene advances every live tween once per frame.
#include <cstddef>

namespace engine {

class TweenRunner {
 public:
  void Advance(float deltaTime, float realDeltaTime) { (void)deltaTime; (void)realDeltaTime; }
  std::size_t Count() const { return 0; }
};

}  // namespace engine

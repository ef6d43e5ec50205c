#pragma once
// Presses as the window feeds them, one frame down and one frame up, for the samples' tests.
// Header-only so only tests include it.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene.h"

namespace samples_test {

/// A press and release of the primary pointer at p while the `held` keys are down.
inline void Tap(engine::Scene& scene, glm::vec2 p, const std::vector<int>& held = {}) {
  for (int key : held) scene.GetInput().QueueKey(key, true);
  scene.GetInput().QueuePointerDown(p);
  scene.Step(1);
  scene.GetInput().QueuePointerUp(p);
  for (int key : held) scene.GetInput().QueueKey(key, false);
  scene.Step(1);
}

inline void PressKey(engine::Scene& scene, int key) {
  scene.GetInput().QueueKey(key, true);
  scene.Step(1);
  scene.GetInput().QueueKey(key, false);
  scene.Step(1);
}

}  // namespace samples_test

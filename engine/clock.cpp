#include "engine/clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(float realSeconds) {
  realSeconds = std::max(realSeconds, 0.0f);
  realDeltaTime = realSeconds;
  realTime += realSeconds;
  deltaTime = std::min(realSeconds, maximumDeltaTime) * std::max(timeScale, 0.0f);
  time += deltaTime;
  ++frameCount;
}

bool Clock::NextPhysicsStep() {
  if (fixedDeltaTime <= 0) return false;
  // A small tolerance keeps 0.02 s steps from slipping a frame through float rounding.
  if (fixedTime + fixedDeltaTime > time + 1e-7) return false;
  fixedTime += fixedDeltaTime;
  return true;
}

}  // namespace engine

#pragma once
// Frame time for the whole scene. Game time is scaled (a time scale of 0 stops it); real time is
// not. In headless runs real time is virtual as well: each frame advances it by the stepped frame
// length, so tests and the autoplay bot run minutes of play in seconds without sleeping.
#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;              ///< game seconds since start (scaled)
  double realTime = 0;          ///< real seconds since start (unscaled)
  float deltaTime = 0;          ///< game seconds of this frame
  float realDeltaTime = 0;      ///< real seconds of this frame
  float timeScale = 1;          ///< 0 stops game time
  std::int64_t frameCount = 0;  ///< frames begun so far; the first frame is 1
  int targetFrameRate = 60;
  float fixedDeltaTime = 0.02f;          ///< length of one physics step in game seconds
  float maximumDeltaTime = 1.0f / 3.0f;  ///< a long stall is clamped to this much game time
  double fixedTime = 0;                  ///< game time reached by the physics steps

  /// Starts a frame that lasted realSeconds of real time.
  void BeginFrame(float realSeconds);
  /// The frame length a steady loop aims for.
  float TargetFrameSeconds() const { return targetFrameRate > 0 ? 1.0f / static_cast<float>(targetFrameRate) : 0.0f; }
  /// True while another physics step is due; each call that returns true consumes one step.
  bool NextPhysicsStep();
};

}  // namespace engine

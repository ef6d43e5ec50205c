#pragma once
// The tap speed-up of the board: every tap raises the board speed, up to four times its resting
// value, and half a second after the last tap it sinks back, 25 degrees per second.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"

class RotationSpeedHandler : public engine::Component {
 public:
  /// Degrees per second one second of tapping adds (one tap adds a frame's share).
  static constexpr float kTapGain = 150;
  /// Degrees per second the speed falls once tapping stops.
  static constexpr float kDecay = 25;
  /// Seconds after the last tap before the speed falls.
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kMaxFactor = 4;

  static engine::Handle<RotationSpeedHandler> instance;
  /// A speed-up tap; the heads-up display hides its tap hint.
  engine::Signal<> hideTapHint;

  Orvik::Cref::CrefFLOAT* speed = nullptr;
  float defaultSpeed = 0;
  float tempChecker = 0;

  /// Becomes the instance; the resting speed is the board speed as the level starts.
  void OnCreate() override;
  void OnFrame() override;

  /// One tap.
  void IncreaseSpeed();
  void DecreaseSpeed();
  float MaxSpeed() const { return defaultSpeed * kMaxFactor; }
};

/*
 * Raises the shared board speed on taps and, once they stop, lowers it to the resting value read
 * at creation.
 */
#include "board/rotation_speed_handler.h"

#include "engine/clock.h"
#include "engine/log.h"

engine::Handle<RotationSpeedHandler> RotationSpeedHandler::instance;

void RotationSpeedHandler::OnCreate() {
  instance = engine::Handle<RotationSpeedHandler>(this);
  if (!speed) {
    engine::LogError("rotation speed: \"", Object().Name(), "\" has no board speed value; taps change nothing");
    return;
  }
  defaultSpeed = speed->Value();
}

void RotationSpeedHandler::OnFrame() {
  tempChecker += Time().deltaTime;
  if (tempChecker > kHoldSeconds) DecreaseSpeed();
}

void RotationSpeedHandler::IncreaseSpeed() {
  tempChecker = 0;
  if (speed) {
    // At 60 frames per second a tap adds 150 / 60 = 2.5, then the result is capped.
    speed->SetValue(speed->Value() + kTapGain * Time().deltaTime);
    if (speed->Value() > MaxSpeed()) speed->SetValue(MaxSpeed());
  }
  hideTapHint.Emit();
}

void RotationSpeedHandler::DecreaseSpeed() {
  // Exact comparison works because the clamp below sets the speed to defaultSpeed itself.
  if (!speed || speed->Value() == defaultSpeed) return;
  speed->SetValue(speed->Value() - kDecay * Time().deltaTime);
  if (speed->Value() < defaultSpeed) speed->SetValue(defaultSpeed);
}

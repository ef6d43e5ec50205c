#pragma once
// The money the turning gears pay per second right now, as the player's balance will see it:
// every turning gear's round money, times its turns per second by the money rule (a round is paid
// on the first frame that completes it, frames taken at the target frame rate), times the player's
// money multiplier. 0 when nothing turns.
#include "engine/component.h"
#include "engine/handle.h"

class IncomeCalculator : public engine::Component {
 public:
  static engine::Handle<IncomeCalculator> instance;

  void OnCreate() override;
  /// Money per second of game time, counted in frames of the target frame rate (this frame's
  /// length without one); at a frame of zero length, the rate the speed gives.
  float CalculateIncomeAmount() const;

  /// Frames of `angle` degrees each, added up in float as the money rule does, until a round of
  /// `round` degrees is complete; 0 when the angle is 0 or the round would take a million frames.
  static int FramesPerRound(float angle, float round);
};

#pragma once
// The level's multiplier gears, told the board speed every time the rotation driver reads it.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

class MultiplierGear;

class MultiplierGearManager : public engine::Component {
 public:
  static engine::Handle<MultiplierGearManager> instance;
  std::vector<engine::Handle<MultiplierGear>> multiplierGears;

  void Init() { instance = engine::Handle<MultiplierGearManager>(this); }
  /// Ten times the board speed, the other way round.
  void UpdateSpeed(float newSpeed);
};

#pragma once
// Starts the board turning on its first frame.
#include "engine/component.h"
#include "engine/handle.h"

class GearRotator;

class GearController : public engine::Component {
 public:
  engine::Handle<GearRotator> gearRotator;

  GearRotator* GetGearRotator() const;
  void OnFirstFrame() override;
};

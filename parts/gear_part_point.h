#pragma once
// One of a gear's ordered slots for parts. A part sits on it, or is flying to it.
#include "engine/component.h"
#include "engine/handle.h"

class Gear;
class GearPart;

class GearPartPoint : public engine::Component {
 public:
  bool isOccupied = false;
  engine::Handle<Gear> parentGear;
  engine::Handle<GearPart> currentPart;

  GearPart* GetCurrentPart() const;
  Gear* ParentGear() const;
  void SetParentGear(Gear* gear) { parentGear = engine::Handle<Gear>(gear); }

  /// Puts part on this point: the four assignments every placement of a part makes, in order.
  void Occupy(GearPart& part);
  void SetEmpty();
};

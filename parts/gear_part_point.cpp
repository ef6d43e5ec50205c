/*
 * Links a slot and a part in both directions when the part is placed; emptying clears only the
 * slot's side and leaves the part's handles.
 */
#include "parts/gear_part_point.h"

#include "board/gear.h"
#include "parts/gear_part.h"

GearPart* GearPartPoint::GetCurrentPart() const { return currentPart.Get(); }
Gear* GearPartPoint::ParentGear() const { return parentGear.Get(); }

void GearPartPoint::Occupy(GearPart& part) {
  isOccupied = true;
  part.PartPoint = engine::Handle<GearPartPoint>(this);
  part.parentGear = parentGear;
  currentPart = engine::Handle<GearPart>(&part);
}

void GearPartPoint::SetEmpty() {
  isOccupied = false;
  currentPart = nullptr;
}

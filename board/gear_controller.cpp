/*
 * Lets the rotator turn from the first frame; a missing rotator is passed over.
 */
#include "board/gear_controller.h"

#include "board/gear_rotator.h"

GearRotator* GearController::GetGearRotator() const { return gearRotator.Get(); }

void GearController::OnFirstFrame() {
  if (GearRotator* rotator = gearRotator.Get()) rotator->canRotate = true;
}

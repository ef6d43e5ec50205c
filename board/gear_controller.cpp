#include "board/gear_controller.h"

#include "board/gear_rotator.h"

void GearController::OnFirstFrame() {
  if (GearRotator* rotator = gearRotator.Get()) rotator->canRotate = true;
}

/*
 * Passes the contact callbacks of the teeth on to the part, and drops them when the handle yields
 * no part.
 */
#include "parts/gear_part_trigger.h"

#include "parts/gear_part.h"

GearPart* GearPartTrigger::GetGearPart() const { return gearPart.Get(); }

void GearPartTrigger::OnContactStay(engine::Collider& other) {
  if (GearPart* part = gearPart.Get()) part->CallOnStay(other);
}

void GearPartTrigger::OnContactEnd(engine::Collider& /*other*/) {
  if (GearPart* part = gearPart.Get()) part->CallOnTriggerExit();
}

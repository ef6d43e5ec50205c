#pragma once
// The teeth of a part: relays the overlaps of the part's trigger volume to the part.
#include "engine/component.h"
#include "engine/handle.h"

class GearPart;

class GearPartTrigger : public engine::Component {
 public:
  engine::Handle<GearPart> gearPart;

  GearPart* GetGearPart() const;

  void OnContactStay(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;
};

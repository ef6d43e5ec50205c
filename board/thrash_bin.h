#pragma once
// A placement point that destroys whatever gear is put on it, 0.2 s after it arrives, with a puff.
#include "engine/component.h"
#include "engine/graphics/particle_burst.h"
#include "engine/handle.h"

class PlacementPoint;

class ThrashBin : public engine::Component {
 public:
  static constexpr float kDelaySeconds = 0.2f;

  engine::Handle<PlacementPoint> point;
  engine::ParticleBurstDef puffParticle;
  /// Not reset while the point is empty, so it runs on over successive gears.
  float timer = 0;

  void OnFrame() override;
};

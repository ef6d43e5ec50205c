#pragma once
// Paints over an in-scene advertisement surface, so captures of the scene show no ad. Our meshes
// are drawn in one flat colour, which stands for the surface's picture: the hider replaces that
// colour and leaves the rest of the material (light, gloss, glow) as it was.
#include "engine/component.h"
#include "engine/graphics/color.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

class AdUnitHider : public engine::Component {
 public:
  /// The object whose renderer shows the ad.
  engine::Handle<engine::SceneObject> unit;
  engine::Color replacementImage{0.5f, 0.5f, 0.5f, 1};

  void OnFirstFrame() override;
};

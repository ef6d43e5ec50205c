#pragma once
// The scene's light: a directional light shining along its object's forward axis (+z), plus
// the soft ambient light that fills the shadows (sky colour from above, ground colour from
// below). The renderer uses the first active light; without one it uses these defaults.
#include "engine/component.h"
#include "engine/graphics/color.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.92f, 1};
  float intensity = 0.85f;
  Color skyColor{0.52f, 0.56f, 0.66f, 1};
  Color groundColor{0.22f, 0.20f, 0.22f, 1};
  float ambientIntensity = 0.75f;
};

}  // namespace engine

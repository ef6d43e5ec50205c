#pragma once
// How a surface looks: one colour, lit by the scene's light unless unlit. A plain value, copied
// into every renderer that uses it, so changing one renderer never changes another.
#include <string>

#include "engine/graphics/color.h"

namespace engine {

struct Material {
  std::string name;
  Color color = colors::White;  ///< alpha below 1 draws the surface see-through, after the opaque ones
  float emission = 0.0f;        ///< 0..1: how much the colour glows on its own, regardless of light
  float gloss = 0.3f;           ///< 0..1: strength of the soft highlight
  bool unlit = false;           ///< shows the colour as it is (markers, effects)
  friend bool operator==(const Material&, const Material&) = default;
};

/// The same material in grey of equal brightness ("inactive" looks).
Material Greyed(const Material& material);

}  // namespace engine

/*
 * Derives grey materials by copying one and replacing only its colour.
 */
#include "engine/graphics/material.h"

namespace engine {

Material Greyed(const Material& material) {
  Material grey = material;
  grey.color = Greyscale(material.color);
  return grey;
}

}  // namespace engine

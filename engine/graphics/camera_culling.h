#pragma once
// Which objects a camera draws, by their layer (SceneObject::Layer): put it beside a Camera.
// A camera without one draws every layer. An overlay camera for screen effects draws only the
// effects' layer, and the main camera leaves that layer out.
#include <cstdint>

#include "engine/component.h"

namespace engine {

class CameraCulling : public Component {
 public:
  CameraCulling() = default;
  explicit CameraCulling(std::uint32_t mask) : layerMask(mask) {}
  std::uint32_t layerMask = 0xffffffffu;  ///< bit n set: objects on layer n are drawn
  bool Draws(int layer) const { return (layerMask >> (layer & 31)) & 1u; }
};

}  // namespace engine

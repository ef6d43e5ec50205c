#pragma once
// One coin flying across the interface: thrown first (with gravity), then homing on its target
// in half a second, shrinking over the last 15 % of the flight, and gone when it arrives.
// Positions are the coin's local position in its parent, the interface layer; y points down
// there, while Vel.y points up on the screen, as a throw is thought of.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace Orvik::GenericSystems {

class CoinFX : public engine::Component {
 public:
  /// The amount this coin stands for; whoever counts coins reads it.
  std::int32_t AddAmount = 0;
  glm::vec3 targetPos{0};
  glm::vec3 startpos{0};
  glm::vec2 Vel{0};  ///< interface units per frame
  float animTimer = 0;
  float delay = 0;  ///< seconds of throw left
  bool startPosSet = false;

  /// Puts the coin at pos, bound for target. With gravity it is thrown (faster with spread) for
  /// 0.25 to 0.75 s first; without, it flies straight there from its first frame. The draws come
  /// from the scene's seeded generator.
  void Build(glm::vec3 pos, glm::vec3 target, std::int32_t addAmount, bool spread, bool useGravity);

  void OnFrame() override;
};

}  // namespace Orvik::GenericSystems

#pragma once
// The box the board takes in the world: its points, the table row, the multiplier gears, the
// lids of the locked areas and the bin, with room for the gears' teeth and the labels over them.
// The camera frames this box in the screen space the interface leaves.
#include <array>
#include <glm/vec3.hpp>

#include "engine/component.h"

struct BoardDef;
struct GearTemplateDef;

class BoardBounds : public engine::Component {
 public:
  glm::vec3 lo{0};  ///< in its object's space
  glm::vec3 hi{0};

  /// The box around every piece of `board` with gears of `gear`, in the board's own space.
  void Fit(const BoardDef& board, const GearTemplateDef& gear);
  /// The box's eight corners in the world.
  std::array<glm::vec3, 8> WorldCorners() const;
};

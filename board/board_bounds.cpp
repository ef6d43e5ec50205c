#include "board/board_bounds.h"

#include <glm/common.hpp>

#include "board/board_content.h"
#include "engine/scene_object.h"

void BoardBounds::Fit(const BoardDef& board, const GearTemplateDef& gear) {
  glm::vec2 min(1e9f), max(-1e9f);
  // Each piece with how far it reaches past its centre: a point's gear and the lid over it, a
  // multiplier gear (larger) and its lid, the bin.
  const auto add = [&](glm::vec2 at, float reach) {
    min = glm::min(min, at - reach);
    max = glm::max(max, at + reach);
  };
  for (const BoardPointDef& p : board.points) add(p.at, gear.radius + 0.1f);
  for (const BoardMultiplierDef& m : board.multipliers) add(m.at, gear.radius * 1.3f + 0.2f);
  if (board.thrashBin) add(*board.thrashBin, gear.radius + 0.1f);
  if (min.x > max.x) min = max = glm::vec2(0);
  lo = {min.x, -0.3f, min.y};
  hi = {max.x, gear.thickness + 0.6f, max.y};
}

std::array<glm::vec3, 8> BoardBounds::WorldCorners() const {
  std::array<glm::vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    out[static_cast<std::size_t>(i)] =
        Object().TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  }
  return out;
}

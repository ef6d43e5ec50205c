#pragma once
// An axis-aligned rectangle in pixels or interface units: origin top-left, y pointing down.
#include <glm/vec2.hpp>

namespace engine::ui {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges on the min side are inside, on the max side outside, so touching rects never share a point.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine::ui

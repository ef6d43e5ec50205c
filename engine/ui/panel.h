#pragma once
// A filled rectangle with optional rounded corners and outline.
#include "engine/graphics/color.h"
#include "engine/ui/element.h"

namespace engine::ui {

class Panel : public Element {
 public:
  Panel() = default;
  explicit Panel(Color fill, float corners = 0) : color(fill), cornerRadius(corners) {}

  Color color{0.12f, 0.13f, 0.17f, 0.92f};
  float cornerRadius = 0;  ///< interface units
  Color outlineColor = colors::Clear;
  float outlineWidth = 0;  ///< interface units; 0: none

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine::ui

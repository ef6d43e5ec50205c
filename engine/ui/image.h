#pragma once
// A picture (a PNG, by path: relative paths are read from the content folder) tinted by a
// colour. Without a path it is a plain rectangle of the colour (with rounded corners for
// cornerRadius > 0, a disc at half its size). `fill` shows only part of it,
// growing from one side (progress bars). A picture that cannot be loaded is logged once and
// drawn as nothing.
#include <string>

#include "engine/graphics/color.h"
#include "engine/ui/element.h"

namespace engine::ui {

enum class FillFrom { Left, Right, Top, Bottom };

class Image : public Element {
 public:
  Image() = default;
  explicit Image(std::string picture, Color tint = colors::White) : path(std::move(picture)), color(tint) {}

  std::string path;
  Color color = colors::White;
  float fill = 1.0f;  ///< 0..1
  FillFrom fillFrom = FillFrom::Left;
  bool preserveAspect = false;  ///< fits the picture inside the rectangle without stretching
  float cornerRadius = 0;       ///< interface units; only for an image without a picture

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  float GetFill() const { return fill; }
  void SetFill(float f) { fill = f; }
  void SetPath(std::string p) { path = std::move(p); }
};

}  // namespace engine::ui

#pragma once
// A button or icon picture as the interface shows it: a picture file tinted by a colour, or a plain
// rectangle of the colour when there is no file.
#include <string>

#include "engine/graphics/color.h"
#include "engine/ui/image.h"

struct Sprite {
  std::string path;
  engine::Color color = engine::colors::White;

  friend bool operator==(const Sprite&, const Sprite&) = default;
};

/// Makes `image` show `sprite`.
inline void ShowSprite(engine::ui::Image& image, const Sprite& sprite) {
  image.SetPath(sprite.path);
  image.SetColor(sprite.color);
}

#pragma once
// Text in its rectangle, with colour tags (see rich_text.h), wrapping and alignment. Labels let
// the pointer through unless pointerTarget is set.
#include <glm/vec2.hpp>
#include <string>

#include "engine/graphics/color.h"
#include "engine/ui/element.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Label : public Element {
 public:
  Label() { pointerTarget = false; }
  explicit Label(std::string content, float size = 36, Color c = colors::White) : Label() {
    text = std::move(content);
    fontSize = size;
    color = c;
  }

  std::string text;
  Color color = colors::White;
  float fontSize = 36;  ///< interface units
  HorizontalAlign align = HorizontalAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  bool richText = true;
  /// Shrinks the font (down to minFontSize, starting from fontSize) until the text fits.
  bool autoSize = false;
  float minFontSize = 12;

  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  /// The text laid out for a rectangle of that size (interface units), aligned inside it.
  TextBlock Layout(glm::vec2 box) const;
};

}  // namespace engine::ui

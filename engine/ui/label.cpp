/*
 * Lays a label's text out for a box, shrinks the font if asked, and then shifts the lines into
 * their alignment.
 */
#include "engine/ui/label.h"

#include <algorithm>

namespace engine::ui {

TextBlock Label::Layout(glm::vec2 box) const {
  const std::vector<TextRun> runs = richText ? ParseRichText(text, color) : std::vector<TextRun>{{text, color}};
  const float maxWidth = wrap ? box.x : 0;
  float size = std::max(fontSize, 1.0f);
  TextBlock block = LayoutText(runs, size, maxWidth, align);
  if (autoSize) {
    const float floor = std::clamp(minFontSize, 1.0f, size);
    // Text size is close to linear in the font size, so a few proportional steps settle it.
    for (int i = 0; i < 8 && size > floor && (block.width > box.x + 0.01f || block.height > box.y + 0.01f); ++i) {
      const float fit =
          std::min(block.width > 0 ? box.x / block.width : 1.0f, block.height > 0 ? box.y / block.height : 1.0f);
      // The 0.97 cap forces real progress when the estimate is close to 1; a block twice as high
      // as the box takes size 40 to 20.
      size = std::max(floor, size * std::min(fit, 0.97f));
      block = LayoutText(runs, size, maxWidth, align);
    }
  }
  const float boxWidth = maxWidth > 0 ? maxWidth : box.x;
  // Wrapped text was already aligned within maxWidth by LayoutText, so moving it again would shift
  // it twice.
  const float dx = maxWidth > 0                       ? 0
                   : align == HorizontalAlign::Left   ? 0
                   : align == HorizontalAlign::Center ? (boxWidth - block.width) * 0.5f
                                                      : boxWidth - block.width;
  const float dy = verticalAlign == VerticalAlign::Top      ? 0
                   : verticalAlign == VerticalAlign::Middle ? (box.y - block.height) * 0.5f
                                                            : box.y - block.height;
  for (TextLine& line : block.lines) {
    line.y += dy;
    for (TextPiece& p : line.pieces) p.x += dx;
  }
  return block;
}

}  // namespace engine::ui

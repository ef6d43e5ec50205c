#pragma once
// Lines of coloured text laid out for a width: words wrap at spaces, "\n" breaks a line, and a
// word wider than the line stands on a line of its own. Positions are relative to the block's
// top-left corner, in the units the font size is given in.
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine::ui {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextPiece {
  std::string text;
  Color color;
  float x = 0;
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
  float y = 0;
};

struct TextBlock {
  std::vector<TextLine> lines;
  float width = 0;  ///< of the widest line
  float height = 0;
  float fontSize = 0;
};

/// Distance between the tops of two lines, as a multiple of the font size.
inline constexpr float kLineSpacing = 1.15f;

/// Lays out runs at a font size; maxWidth <= 0 keeps every line whole. Lines are aligned
/// within maxWidth (or within the widest line when there is no maximum).
TextBlock LayoutText(const std::vector<TextRun>& runs, float fontSize, float maxWidth, HorizontalAlign align);

}  // namespace engine::ui

/*
 * Turns coloured runs into positioned pieces: the runs are split into words, each word is measured
 * and put on the current line or a new one, and at the end the lines get their heights and the
 * pieces their alignment shift. Widths come from MeasureText, so another measurer can move the
 * wraps.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/text_measure.h"

namespace engine::ui {
namespace {

struct Word {
  std::vector<TextRun> parts;  // a word can change colour half-way
  bool lineBreakBefore = false;
};

/// Splits runs into words at spaces and line breaks, keeping the colours.
std::vector<Word> SplitWords(const std::vector<TextRun>& runs) {
  std::vector<Word> words(1);
  for (const TextRun& run : runs) {
    for (char c : run.text) {
      if (c == ' ' || c == '\n') {
        // Spaces in a row make one gap, but each line break opens a word: "a\n\nb" gives "a", an
        // empty word and "b", and the empty one becomes a blank line.
        if (!words.back().parts.empty() || c == '\n') {
          words.push_back({});
          if (c == '\n') words.back().lineBreakBefore = true;
        }
        continue;
      }
      Word& w = words.back();
      if (w.parts.empty() || w.parts.back().color != run.color) w.parts.push_back({"", run.color});
      w.parts.back().text += c;
    }
  }
  return words;
}

float Width(const Word& w, float fontSize) {
  float width = 0;
  for (const TextRun& p : w.parts) width += MeasureText(p.text, fontSize).x;
  return width;
}

}  // namespace

TextBlock LayoutText(const std::vector<TextRun>& runs, float fontSize, float maxWidth, HorizontalAlign align) {
  TextBlock block;
  block.fontSize = fontSize;
  const float space = MeasureText(" ", fontSize).x;
  block.lines.emplace_back();
  for (const Word& word : SplitWords(runs)) {
    TextLine* line = &block.lines.back();
    if (word.lineBreakBefore) {
      block.lines.emplace_back();
      line = &block.lines.back();
    }
    // Tested after the break is handled, so an empty word can still open its line.
    if (word.parts.empty()) continue;
    const float width = Width(word, fontSize);
    const bool first = line->pieces.empty();
    // With maxWidth 100, a line of 60, a space of 5 and a word of 40 make 105, so the word wraps.
    // The first word of a line is not tested, so an over-wide one leaves no empty line above it.
    if (!first && maxWidth > 0 && line->width + space + width > maxWidth) {
      block.lines.emplace_back();
      line = &block.lines.back();
    }
    float x = line->pieces.empty() ? 0 : line->width + space;
    for (const TextRun& part : word.parts) {
      const float w = MeasureText(part.text, fontSize).x;
      // A word that goes on in the colour of the previous piece joins it, so a line draws as few pieces as it can.
      if (!line->pieces.empty() && line->pieces.back().color == part.color) {
        TextPiece& last = line->pieces.back();
        const bool sameWord = x == last.x + last.width;
        if (!sameWord) last.text += ' ';
        last.text += part.text;
        // The joined width takes in the gap: a piece at 0 of width 20, a space of 5 and a part of
        // 15 give x = 25 and a width of 40.
        last.width = x + w - last.x;
      } else {
        line->pieces.push_back({part.text, part.color, x, w});
      }
      x += w;
    }
    line->width = x;
  }
  const float lineStep = fontSize * kLineSpacing;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    block.lines[i].y = static_cast<float>(i) * lineStep;
    block.width = std::max(block.width, block.lines[i].width);
  }
  // The last line adds its font size, not a full step: three lines at size 20 give 2 * 23 + 20 =
  // 66.
  block.height = block.lines.empty() ? 0 : lineStep * static_cast<float>(block.lines.size() - 1) + fontSize;
  const float box = maxWidth > 0 ? maxWidth : block.width;
  for (TextLine& line : block.lines) {
    // In a box of 100, a line of 60 shifts by 20 when centred and 40 when right-aligned; a line
    // wider than the box gets a negative shift.
    const float shift = align == HorizontalAlign::Left     ? 0
                        : align == HorizontalAlign::Center ? (box - line.width) * 0.5f
                                                           : box - line.width;
    for (TextPiece& p : line.pieces) p.x += shift;
  }
  return block;
}

}  // namespace engine::ui

/*
 * Keeps one measurer for the whole program and falls back to a fixed proportion of the font size
 * while that measurer is empty.
 */
#include "engine/ui/text_measure.h"

#include <utility>

namespace engine::ui {
namespace {

TextMeasurer& Current() {
  static TextMeasurer measurer;
  return measurer;
}

}  // namespace

TextMeasurer SetTextMeasurer(TextMeasurer measurer) { return std::exchange(Current(), std::move(measurer)); }

glm::vec2 MeasureText(std::string_view text, float fontSize) {
  const TextMeasurer& m = Current();
  return m ? m(text, fontSize) : ApproximateTextSize(text, fontSize);
}

glm::vec2 ApproximateTextSize(std::string_view text, float fontSize) {
  // Four characters at size 20 give 0.55 * 20 * 4 = 44 wide and 20 high, however many bytes they
  // take.
  return {0.55f * fontSize * static_cast<float>(CountCodePoints(text)), fontSize};
}

int CountCodePoints(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace engine::ui

#pragma once
// Text size, measured by whoever can: the window installs a measurer backed by the real font;
// without one (headless runs, tests) an approximation of the same font's proportions is used,
// so layouts agree closely between the two.
#include <functional>
#include <glm/vec2.hpp>
#include <string_view>

namespace engine::ui {

/// Width and height in interface units of one line of plain text at a font size.
using TextMeasurer = std::function<glm::vec2(std::string_view text, float fontSize)>;

/// Installs a measurer (an empty one restores the approximation); returns the previous one.
TextMeasurer SetTextMeasurer(TextMeasurer measurer);
glm::vec2 MeasureText(std::string_view text, float fontSize);
/// The approximation: about 0.55 of the font size per character, one font size high.
glm::vec2 ApproximateTextSize(std::string_view text, float fontSize);
/// Number of code points in UTF-8 text (bytes that do not continue a sequence).
int CountCodePoints(std::string_view text);

}  // namespace engine::ui

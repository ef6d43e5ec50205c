#pragma once
// Labels may colour parts of their text: "Earn <color=#ffd700>$5</color> now". Colour tags nest;
// a tag's alpha is multiplied by the label's, so fading a label fades its tagged words too.
// Anything that is not a well-formed colour tag (unknown tags, a bad colour, a stray </color>)
// is shown as written, so a typo in a text stays visible instead of eating words.
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/color.h"

namespace engine::ui {

struct TextRun {
  std::string text;
  Color color = colors::White;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits text into runs of one colour; neighbouring runs of the same colour are merged.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
/// The text without its colour tags.
std::string StripRichText(std::string_view text);

}  // namespace engine::ui

/*
 * Splits tagged text into coloured runs in one pass from left to right. ParseRichText keeps a
 * stack of colours, and its top colours the text up to the next tag. Whatever OpeningTag refuses
 * is stepped over and stays in the pending text, so it is shown as written.
 */
#include "engine/ui/rich_text.h"

namespace engine::ui {
namespace {

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text += text;
  } else {
    runs.push_back({std::string(text), color});
  }
}

/// If text at i starts an opening colour tag, its colour and length.
bool OpeningTag(std::string_view text, std::size_t i, Color& color, std::size_t& length) {
  constexpr std::string_view kOpen = "<color=";
  if (text.compare(i, kOpen.size(), kOpen) != 0) return false;
  const std::size_t end = text.find('>', i + kOpen.size());
  if (end == std::string_view::npos) return false;
  std::string_view value = text.substr(i + kOpen.size(), end - i - kOpen.size());
  // The size check keeps a lone quote from counting as a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  const auto parsed = ParseColor(value);
  if (!parsed) return false;
  color = *parsed;
  length = end + 1 - i;
  return true;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  constexpr std::string_view kClose = "</color>";
  std::vector<TextRun> runs;
  // The base colour at the bottom is never popped: a closing tag counts only while a tag is open,
  // so back() always has an entry.
  std::vector<Color> stack{baseColor};
  std::size_t start = 0;  // first character not yet in a run
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    Color tagColor;
    std::size_t length = 0;
    if (OpeningTag(text, i, tagColor, length)) {
      Append(runs, text.substr(start, i - start), stack.back());
      // Multiplied by the base alpha, not the enclosing tag's, so nesting does not fade text
      // twice.
      tagColor.a *= baseColor.a;
      stack.push_back(tagColor);
      i += length;
      start = i;
    } else if (stack.size() > 1 && text.compare(i, kClose.size(), kClose) == 0) {
      Append(runs, text.substr(start, i - start), stack.back());
      stack.pop_back();
      i += kClose.size();
      start = i;
    } else {
      ++i;
    }
  }
  Append(runs, text.substr(start), stack.back());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // The colour given to ParseRichText does not matter, as only the text is used.
  for (const TextRun& run : ParseRichText(text, colors::White)) out += run.text;
  return out;
}

}  // namespace engine::ui

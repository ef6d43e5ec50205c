/*
 * Converts colours between text, floats and packed bytes; text that starts with '#' is read
 * strictly as hex and never falls back to the name table.
 */
#include "engine/graphics/color.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    const std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int digits[8] = {};
    for (std::size_t i = 0; i < hex.size(); ++i) {
      digits[i] = HexDigit(hex[i]);
      if (digits[i] < 0) return std::nullopt;
    }
    Color c{0, 0, 0, 1};
    if (hex.size() == 3) {
      // Times 17 doubles the digit, so "#f80" reads as ff, 88, 00: 8 * 17 = 136 = 0x88.
      for (int i = 0; i < 3; ++i) c[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else {
      // Six digits fill r, g and b and leave alpha at the 1 set above; eight overwrite alpha too.
      for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        c[static_cast<int>(i)] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
      }
    }
    return c;
  }
  std::string name(text);
  // The parameter is unsigned char because tolower is undefined for negative char values. The
  // table's names must be lower case to match.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
  struct Named {
    const char* name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},       {"orange", {1, 0.65f, 0, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}},
  };
  for (const Named& n : kNames) {
    if (name == n.name) return n.color;
  }
  return std::nullopt;
}

Color Greyscale(Color c) {
  const float y = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  return {y, y, y, c.a};
}

unsigned PackRgba(Color c) {
  // Clamping comes first, since casting a negative or oversized float to unsigned is undefined.
  // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace engine

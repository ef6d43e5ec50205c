/*
 * Builds the escaped copy one byte at a time, so it never needs to decode UTF-8.
 */
#include "engine/platform/printable.h"

#include <algorithm>

namespace engine {

std::string Printable(std::string_view text, std::size_t maxBytes, HighBytes high) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t n = std::min(text.size(), maxBytes);
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || (c > 0x7f && high == HighBytes::Escape)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  // The limit counts input bytes, not output: "ab\ncd" cut at 3 gives "ab\x0a...".
  if (n < text.size()) out += "...";
  return out;
}

}  // namespace engine

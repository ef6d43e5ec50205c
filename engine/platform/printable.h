#pragma once
// Outside text (addresses, paths, replies) made safe for a log line or an error text: control
// bytes and DEL are written as \xNN, so a crafted value cannot forge log lines or move the cursor.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// What Printable does with the bytes from 0x80 up.
enum class HighBytes {
  Keep,    ///< UTF-8 names stay readable
  Escape,  ///< written as \xNN too, where the text should have been plain ASCII
};

/// `text` with unprintable bytes as \xNN; longer than `maxBytes` it is cut there and ends in "...".
std::string Printable(std::string_view text, std::size_t maxBytes = std::string_view::npos,
                      HighBytes high = HighBytes::Keep);

}  // namespace engine

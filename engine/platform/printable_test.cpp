/*
 * Runs Printable over a table of inputs, limits and high-byte modes and compares the exact output.
 */
#include "engine/platform/printable.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Printable, EscapesWhatWouldBreakALogLine) {
  constexpr std::size_t kAll = std::string_view::npos;
  struct Row {
    std::string_view text;
    std::size_t maxBytes;
    HighBytes high;
    std::string_view expected;
  };
  // The explicit length of 5 keeps the leading NUL in the view. The limit rows cover both sides of
  // the edge: six bytes with a limit of 6 get no dots, a limit of 4 adds them.
  const Row rows[] = {
      {"https://example.test/a?b=1", kAll, HighBytes::Keep, "https://example.test/a?b=1"},
      {"", kAll, HighBytes::Keep, ""},
      {"a\nerror: forged", kAll, HighBytes::Keep, "a\\x0aerror: forged"},
      {std::string_view("\0\x1f\x7f ~", 5), kAll, HighBytes::Keep, "\\x00\\x1f\\x7f ~"},
      {"\x1b[2J", kAll, HighBytes::Keep, "\\x1b[2J"},
      {"caf\xc3\xa9", kAll, HighBytes::Keep, "caf\xc3\xa9"},
      {"caf\xc3\xa9", kAll, HighBytes::Escape, "caf\\xc3\\xa9"},
      {"\x80\xff", kAll, HighBytes::Escape, "\\x80\\xff"},
      {"abcdef", 6, HighBytes::Keep, "abcdef"},
      {"abcdef", 4, HighBytes::Keep, "abcd..."},
      {"ab\ncd", 3, HighBytes::Keep, "ab\\x0a..."},
      {"abc", 0, HighBytes::Keep, "..."},
  };
  for (const Row& r : rows) {
    // Shows the expected text, not the input, whose raw control bytes would garble the failure
    // message.
    SCOPED_TRACE(testing::Message() << "text \"" << r.expected << "\" max " << r.maxBytes);
    EXPECT_EQ(Printable(r.text, r.maxBytes, r.high), r.expected);
  }
}

}  // namespace
}  // namespace engine

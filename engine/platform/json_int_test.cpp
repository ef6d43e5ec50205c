/*
 * Runs JSON texts through the parser and JsonInt32 together, since the parser decides whether a
 * number is held as signed, unsigned or float.
 */
#include "engine/platform/json_int.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

TEST(JsonInt32, TakesWholeNumbersThatFitAndNothingElse) {
  struct Row {
    const char* json;
    std::optional<std::int32_t> expected;
  };
  // Both int32 limits are paired with the value one past them: 2147483648 fails in the unsigned
  // branch, -2147483649 in the signed one. 1e3 is whole but is parsed as a float.
  const Row rows[] = {
      {"0", 0},
      {"-3", -3},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"9223372036854775807", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      // Unsigned above the int64 range: read as int64 these wrap to -1 and INT64_MIN + 5.
      {"18446744073709551615", std::nullopt},
      {"9223372036854775813", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.json);
    EXPECT_EQ(JsonInt32(nlohmann::json::parse(r.json)), r.expected);
  }
}

}  // namespace
}  // namespace engine

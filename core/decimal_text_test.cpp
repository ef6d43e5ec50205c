#include "core/decimal_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace Orvik::Genericsystems {
namespace {

TEST(FormatDecimals, RoundsSevenDigitsHalfAwayFromZero) {
  struct Case {
    float value;
    int minDecimals, maxDecimals;
    const char* text;
  };
  const Case cases[] = {
      // "0.##"
      {0, 0, 2, "0"},
      {1, 0, 2, "1"},
      {1.5f, 0, 2, "1.5"},
      {1.234f, 0, 2, "1.23"},
      {0.125f, 0, 2, "0.13"},  // an exact half goes away from zero
      {1.005f, 0, 2, "1.01"},  // 1.00499999... as a float, 1.005000 in seven digits
      {1.004f, 0, 2, "1"},     // a bare point is dropped
      {9.999f, 0, 2, "10"},    // the carry grows the whole part
      {999.999f, 0, 2, "1000"},
      {1e-10f, 0, 2, "0"},
      {-1.5f, 0, 2, "-1.5"},
      {-0.001f, 0, 2, "0"},                    // no sign on a figure that rounds to nothing
      {1e20f, 0, 2, "100000000000000000000"},  // no grouping, no exponent
      {123456.7f, 0, 2, "123456.7"},
      // "0.0"
      {0, 1, 1, "0.0"},
      {12.46f, 1, 1, "12.5"},
      {999.96f, 1, 1, "1000.0"},
      {999.94f, 1, 1, "999.9"},
      {0.05f, 1, 1, "0.1"},
      {0.04f, 1, 1, "0.0"},
      {7, 1, 1, "7.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDecimals(c.value, c.minDecimals, c.maxDecimals), c.text)
        << c.value << " with " << c.minDecimals << ".." << c.maxDecimals << " decimals";
  }
}

TEST(FormatDecimals, NonFiniteValuesAreNamed) {
  EXPECT_EQ(FormatDecimals(std::numeric_limits<float>::quiet_NaN(), 0, 2), "NaN");
  EXPECT_EQ(FormatDecimals(std::numeric_limits<float>::infinity(), 1, 1), "Infinity");
  EXPECT_EQ(FormatDecimals(-std::numeric_limits<float>::infinity(), 0, 2), "-Infinity");
}

}  // namespace
}  // namespace Orvik::Genericsystems

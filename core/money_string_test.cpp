#include "core/money_string.h"

#include <gtest/gtest.h>

#include <limits>

namespace Orvik::Genericsystems {
namespace {

TEST(ToMoneyString, Table) {
  struct Case {
    std::uint64_t val;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1 K"},
      {1001, "1 K"},
      {1005, "1.01 K"},  // seven float digits are rounded, not the binary value 1.00499...
      {1125, "1.13 K"},  // an exact half goes away from zero
      {1234, "1.23 K"},
      {1500, "1.5 K"},
      {1995, "2 K"},
      {12340, "12.34 K"},
      {999499, "999.5 K"},
      {999999, "1000 K"},  // the unit follows the integer, the rounding may reach 1000
      {1000000, "1 M"},
      {2500000, "2.5 M"},
      {12345678, "12.35 M"},
      {999999999, "1000 M"},  // 1e9 as a float
      {1000000000, "1 B"},
      {2500000000, "2.5 B"},
      {999999999999999ull, "1000000 B"},
      {std::numeric_limits<std::uint64_t>::max(), "18446740000 B"},  // no larger unit
  };
  for (const Case& c : cases) EXPECT_EQ(ToMoneyString(c.val), c.text) << c.val;
}

TEST(ToMoneyString, ScientificFromAMillionUpAndLettersBelow) {
  struct Case {
    std::uint64_t val;
    const char* text;
  };
  const Case cases[] = {
      {999, "999"},       {1500, "1.5 K"},       {999999, "1000 K"},
      {1000000, "1e6"},   {2500000, "2.5e6"},    {12345678, "1.23e7"},
      {9999999, "1e7"},  // 9.999999 rounds up: the exponent carries
      {999999999, "1e9"}, {2500000000, "2.5e9"}, {std::numeric_limits<std::uint64_t>::max(), "1.84e19"},
  };
  SetMoneyNotation(MoneyNotation::Scientific);
  for (const Case& c : cases) EXPECT_EQ(ToMoneyString(c.val), c.text) << c.val;
  SetMoneyNotation(MoneyNotation::Letters);
  EXPECT_EQ(ToMoneyString(2500000), "2.5 M");
}

}  // namespace
}  // namespace Orvik::Genericsystems

/*
 * Checks the writer's text both literally and by reading it back. Floats are compared by their
 * bits, because == would treat -0 and 0 as equal. The other tests fix the pretty-printed layout
 * and make sure that bad values and unfinished text come out as errors.
 */
#include "remote/json_text_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace Pellion {
namespace {

std::string FloatText(float value) {
  JsonTextWriter out;
  out.Float(value);
  return out.Text().Value();
}

// As the table parsers read a float member: a JSON number taken as a double, then narrowed.
float ReadBack(const std::string& text) { return static_cast<float>(nlohmann::json::parse(text).get<double>()); }

TEST(JsonTextWriterTest, FloatsTakeTheirShortestFormAndReadBackToTheSameBits) {
  struct Case {
    float value;
    const char* text;
  };
  // Each row marks a boundary of the number format: short fractions, a whole number without a
  // decimal point, the largest float, the smallest one, negative zero, and a float that needs the
  // double's digits.
  const Case cases[] = {
      {0.1f, "0.1"},  // not the widened double's 0.10000000149011612
      {1.5f, "1.5"},
      {16777216.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},                         // the smallest subnormal
      {-0.0f, "-0.0"},                           // "-0" reads as the integer 0
      {7.038531e-26f, "7.038530691851209e-26"},  // the shortest float text reads back one float up
  };
  for (const Case& c : cases) {
    const std::string text = FloatText(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadBack(text)), std::bit_cast<std::uint32_t>(c.value)) << text;
  }
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    // Random bits rather than random values reach all exponents, subnormals included.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Bit patterns for infinity and NaN have no JSON form and are skipped.
    if (!std::isfinite(value)) continue;
    const std::string text = FloatText(value);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(ReadBack(text)), std::bit_cast<std::uint32_t>(value)) << text;
    // 24 characters is the longest shortest form of a double, which leaves room in Float's 32-byte
    // buffer.
    ASSERT_LE(text.size(), 24u) << text;
  }
}

TEST(JsonTextWriterTest, WritesNestedMembersPrettyPrinted) {
  JsonTextWriter out;
  out.BeginObject();
  out.Key("a");
  out.Int(-3);
  out.Key("list");
  out.BeginArray();
  out.BeginObject();
  // The quote in this name and the line break in the value show that both names and strings are
  // escaped.
  out.Key("n\"ame");
  out.String("x\ny");
  out.EndObject();
  // An empty object inside a list and an empty list as a member must each stay on one line.
  out.BeginObject();
  out.EndObject();
  out.EndArray();
  out.Key("none");
  out.BeginArray();
  out.EndArray();
  out.Key("big");
  // The largest unsigned 64-bit value, which Int's signed parameter could not hold.
  out.UInt(18446744073709551615u);
  out.EndObject();
  EXPECT_EQ(out.Text().Value(),
            "{\n"
            "    \"a\": -3,\n"
            "    \"list\": [\n"
            "        {\n"
            "            \"n\\\"ame\": \"x\\ny\"\n"
            "        },\n"
            "        {}\n"
            "    ],\n"
            "    \"none\": [],\n"
            "    \"big\": 18446744073709551615\n"
            "}");
}

TEST(JsonTextWriterTest, ValuesJsonCannotHoldAndUnfinishedTextAreErrors) {
  // Wraps the value in a complete object, so an error can come only from the value itself.
  const auto write = [](auto&& body) {
    JsonTextWriter out;
    out.BeginObject();
    out.Key("v");
    body(out);
    out.EndObject();
    return out.Text();
  };
  EXPECT_FALSE(write([](JsonTextWriter& o) { o.Float(std::numeric_limits<float>::quiet_NaN()); }));
  EXPECT_FALSE(write([](JsonTextWriter& o) { o.Float(std::numeric_limits<float>::infinity()); }));
  EXPECT_FALSE(write([](JsonTextWriter& o) { o.Float(-std::numeric_limits<float>::infinity()); }));
  EXPECT_FALSE(write([](JsonTextWriter& o) { o.String("\xff\xfe"); }));
  // A finite value through the same wrapper succeeds, which shows that the wrapper does not cause
  // the failures above.
  EXPECT_TRUE(write([](JsonTextWriter& o) { o.Float(FLT_MIN); }));

  // An open object with a name still waiting for its value.
  JsonTextWriter open;
  open.BeginObject();
  open.Key("v");
  EXPECT_FALSE(open.Text());
}

}  // namespace
}  // namespace Pellion

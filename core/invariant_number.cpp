/*
 * Writes a float or double as its shortest round-trip digits, in plain or scientific notation.
 * Both overloads share one template and differ only in the exponent at which scientific notation
 * starts.
 */
#include "core/invariant_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Orvik::Cref {
namespace {

template <typename T>
std::string Format(T value, int scientificFrom) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Zero is handled apart so that negative zero keeps its sign.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // Shortest round-trip digits in scientific form: d.ddde±x
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  (void)ec;
  std::string sci(buf, end);
  const bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  const std::size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  const int exponent = std::atoi(sci.c_str() + e + 1);
  // Without the point the digits can be split anywhere: 123.45 becomes "12345" with exponent 2,
  // and three whole digits give "123.45" again.
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // 0.0001 has exponent -4 and stays plain; 0.00001 becomes "1E-05".
  if (exponent < -4 || exponent >= scientificFrom) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    // Too few digits for the whole part are padded: 1500 is "15" with exponent 3, so two zeros
    // follow.
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return out;
}

}  // namespace

std::string FormatInvariant(float value) { return Format(value, 7); }
std::string FormatInvariant(double value) { return Format(value, 15); }

}  // namespace Orvik::Cref

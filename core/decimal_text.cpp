/*
 * Turns a finite float into plain decimal text by working on its digit string, not on the number.
 * The value's magnitude becomes seven digits and an exponent, which are split into whole and
 * fraction text, cut and rounded there, and trimmed or padded. The sign goes on last.
 */
#include "core/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Orvik::Genericsystems {

std::string FormatDecimals(float value, int minDecimals, int maxDecimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // The upper bound is clamped first because it limits minDecimals, and std::clamp needs its low
  // bound not above its high one.
  maxDecimals = std::clamp(maxDecimals, 0, 9);
  minDecimals = std::clamp(minDecimals, 0, maxDecimals);

  // Seven significant digits "d.dddddde+XX".
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 6);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string digits;
  digits += sci[0];
  digits.append(sci.substr(2, 6));
  const int exponent = std::atoi(std::string(sci.substr(sci.find('e') + 1)).c_str());

  // Split into whole and fraction digits around the decimal point.
  std::string whole, fraction;
  if (value == 0) {
    whole = "0";
  } else if (exponent >= 0) {
    const std::size_t point = static_cast<std::size_t>(exponent) + 1;
    if (point >= digits.size()) {
      whole = digits + std::string(point - digits.size(), '0');
    } else {
      whole = digits.substr(0, point);
      fraction = digits.substr(point);
    }
  } else {
    whole = "0";
    // Puts back the zeros after the point: 0.05f has exponent -2, so one zero precedes its digits.
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }

  const std::size_t keep = static_cast<std::size_t>(maxDecimals);
  // Decided before the resize drops the deciding digit: 1.005f has fraction "005000", and with two
  // decimals kept the '5' at index 2 rounds it up.
  const bool roundUp = fraction.size() > keep && fraction[keep] >= '5';
  if (fraction.size() > keep) fraction.resize(keep);
  if (roundUp) {
    std::string all = whole + fraction;
    std::size_t i = all.size();
    while (i > 0) {
      --i;
      if (all[i] == '9') {
        all[i] = '0';
      } else {
        ++all[i];
        break;
      }
      // Reached only when every digit was 9: 9.999f to two decimals goes from "999" to "000" to
      // "1000", then splits into "10" and "00".
      if (i == 0) all.insert(all.begin(), '1');
    }
    whole = all.substr(0, all.size() - fraction.size());
    fraction = all.substr(all.size() - fraction.size());
  }
  while (fraction.size() > static_cast<std::size_t>(minDecimals) && fraction.back() == '0') fraction.pop_back();
  if (fraction.size() < static_cast<std::size_t>(minDecimals)) fraction.append(minDecimals - fraction.size(), '0');

  const bool zero =
      whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  // The sign waits for the rounded digits, so -0.001f at two decimals gives "0".
  std::string out = value < 0 && !zero ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace Orvik::Genericsystems

#include "core/money_string.h"

#include <cmath>

#include "core/decimal_text.h"

namespace Orvik::Genericsystems {
namespace {

MoneyNotation gNotation = MoneyNotation::Letters;

std::string Scientific(float amount) {
  int exponent = static_cast<int>(std::floor(std::log10(amount)));
  float mantissa = amount / std::pow(10.0f, static_cast<float>(exponent));
  // 9.999e6 prints as two decimals: carry into the exponent so it reads 1e7, never 10e6.
  if (std::round(mantissa * 100.0f) >= 1000.0f) {
    mantissa /= 10.0f;
    ++exponent;
  }
  return FormatDecimals(mantissa, 0, 2) + "e" + std::to_string(exponent);
}

}  // namespace

std::string ToMoneyString(std::uint64_t val) {
  if (val < 1000) return std::to_string(val);
  // Single precision on purpose: 999,999,999 becomes 1e9 and shows as "1000 M".
  const float amount = static_cast<float>(val);
  if (val < 1000000) return FormatDecimals(amount / 1000.0f, 0, 2) + " K";
  if (gNotation == MoneyNotation::Scientific) return Scientific(amount);
  if (val < 1000000000) return FormatDecimals(amount / 1000000.0f, 0, 2) + " M";
  return FormatDecimals(amount / 1000000000.0f, 0, 2) + " B";
}

void SetMoneyNotation(MoneyNotation notation) { gNotation = notation; }
MoneyNotation GetMoneyNotation() { return gNotation; }

}  // namespace Orvik::Genericsystems

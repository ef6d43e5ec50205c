#include "core/money_string.h"

#include "core/decimal_text.h"

namespace Orvik::Genericsystems {

std::string ToMoneyString(std::uint64_t val) {
  if (val < 1000) return std::to_string(val);
  // Single precision on purpose: 999,999,999 becomes 1e9 and shows as "1000 M".
  const float amount = static_cast<float>(val);
  if (val < 1000000) return FormatDecimals(amount / 1000.0f, 0, 2) + " K";
  if (val < 1000000000) return FormatDecimals(amount / 1000000.0f, 0, 2) + " M";
  return FormatDecimals(amount / 1000000000.0f, 0, 2) + " B";
}

}  // namespace Orvik::Genericsystems

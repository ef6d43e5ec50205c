#pragma once
// Floats as the studio's labels print them ("0.##", "0.0"): the float is first taken to its
// 7 significant digits, as the platform's formatter does, then rounded to a number of decimals
// with halves away from zero. Rounding the 7 digits rather than the exact binary value is what
// makes 1.005f, which is 1.00499999..., print as 1.01. The decimal separator is always a point.
#include <string>

namespace Orvik::Genericsystems {

/// `value` with at most maxDecimals decimals and at least minDecimals (trailing zeros beyond
/// minDecimals and a bare point are dropped): FormatDecimals(x, 0, 2) is "0.##", (x, 1, 1) is
/// "0.0". No digit grouping. Non-finite values give "NaN", "Infinity" or "-Infinity".
std::string FormatDecimals(float value, int minDecimals, int maxDecimals);

}  // namespace Orvik::Genericsystems

#pragma once
// Numbers as text in the invariant culture's general format: the shortest digits that read back
// to the same value, a point as decimal separator, and scientific notation ("1E+20", "1E-05")
// when the exponent is below -4 or reaches 7 digits for floats and 15 for doubles.
#include <string>

namespace Orvik::Cref {

std::string FormatInvariant(float value);
std::string FormatInvariant(double value);

}  // namespace Orvik::Cref

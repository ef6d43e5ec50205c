#pragma once
// The money text every money label shows. It sits low in the tree so the bindings in core and
// the labels in ui and economy all print money through this one function.
#include <cstdint>
#include <string>

namespace Orvik::Genericsystems {

/// "999" below 1,000; from there the amount in K, M or B with at most two decimals ("1.5 K",
/// "1000 M"), computed in single precision. Labels add their own "$" or "/sec".
std::string ToMoneyString(std::uint64_t val);

}  // namespace Orvik::Genericsystems

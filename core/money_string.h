#pragma once
// The money text every money label shows. It sits low in the tree so the bindings in core and
// the labels in ui and economy all print money through this one function.
#include <cstdint>
#include <string>

namespace Orvik::Genericsystems {

/// How amounts from a million up are written: the game's letters ("2.5 M") or scientific ("2.5e6").
enum class MoneyNotation { Letters, Scientific };

/// "999" below 1,000; from there the amount in K, M or B with at most two decimals ("1.5 K",
/// "1000 M"), computed in single precision. Labels add their own "$" or "/sec". In scientific
/// notation amounts from a million up read "2.5e6" instead.
std::string ToMoneyString(std::uint64_t val);

/// The notation ToMoneyString uses from now on (the player's setting). Labels already shown
/// change when they are next written.
void SetMoneyNotation(MoneyNotation notation);
MoneyNotation GetMoneyNotation();

}  // namespace Orvik::Genericsystems

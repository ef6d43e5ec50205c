#pragma once
// The ad types as byte flags.
#include <cstdint>

namespace Quorvel {

enum class AdType : std::uint8_t { Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };

constexpr AdType operator|(AdType a, AdType b) {
  return static_cast<AdType>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr AdType operator&(AdType a, AdType b) {
  return static_cast<AdType>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr AdType operator~(AdType a) { return static_cast<AdType>(~static_cast<std::uint8_t>(a) & 7); }
/// Every bit of `type` is in `set`.
constexpr bool HasAll(AdType set, AdType type) { return (set & type) == type; }

}  // namespace Quorvel

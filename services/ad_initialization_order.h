#pragma once
// The creation order of the three ad types, packed as three 3-bit fields of AdType values: the
// first type in bits 6-8, the second in bits 3-5, the third in bits 0-2.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvel {

enum class AdInitializationOrder : std::uint16_t {
  Inter_Reward_Banner = 161,
  Inter_Banner_Reward = 140,
  Reward_Inter_Banner = 273,
  Reward_Banner_Inter = 266,
  Banner_Inter_Reward = 84,
  Banner_Reward_Inter = 98,
};

struct AdInitializationOrderEntry {
  AdInitializationOrder order;
  std::string_view name;
};

inline constexpr AdInitializationOrderEntry kAdInitializationOrders[] = {
    {AdInitializationOrder::Inter_Reward_Banner, "Inter_Reward_Banner"},
    {AdInitializationOrder::Inter_Banner_Reward, "Inter_Banner_Reward"},
    {AdInitializationOrder::Reward_Inter_Banner, "Reward_Inter_Banner"},
    {AdInitializationOrder::Reward_Banner_Inter, "Reward_Banner_Inter"},
    {AdInitializationOrder::Banner_Inter_Reward, "Banner_Inter_Reward"},
    {AdInitializationOrder::Banner_Reward_Inter, "Banner_Reward_Inter"},
};

/// The member with this value, or nothing (values outside the six would index past the
/// three-entry creation table).
std::optional<AdInitializationOrder> AdInitializationOrderFromValue(int value);
std::optional<AdInitializationOrder> AdInitializationOrderFromName(std::string_view name);
std::string_view AdInitializationOrderName(AdInitializationOrder order);
/// The creation-table index (0 banner, 1 interstitial, 2 rewarded) of the step'th type (0..2).
int CreationIndex(AdInitializationOrder order, int step);

}  // namespace Quorvel

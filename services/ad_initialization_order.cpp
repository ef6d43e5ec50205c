/*
 * Converts creation orders to and from their numbers and names by searching one shared table, and
 * unpacks an order into table indices.
 */
#include "services/ad_initialization_order.h"

namespace Quorvel {

std::optional<AdInitializationOrder> AdInitializationOrderFromValue(int value) {
  for (const auto& e : kAdInitializationOrders) {
    if (static_cast<int>(e.order) == value) return e.order;
  }
  return std::nullopt;
}

std::optional<AdInitializationOrder> AdInitializationOrderFromName(std::string_view name) {
  for (const auto& e : kAdInitializationOrders) {
    if (e.name == name) return e.order;
  }
  return std::nullopt;
}

std::string_view AdInitializationOrderName(AdInitializationOrder order) {
  for (const auto& e : kAdInitializationOrders) {
    if (e.order == order) return e.name;
  }
  return "invalid";
}

// Halving the type values 1, 2 and 4 gives indices 0, 1 and 2, hence shifts one above each field's
// start. 161 unpacks to 1, 2, 0.
int CreationIndex(AdInitializationOrder order, int step) {
  constexpr int kShift[] = {7, 4, 1};
  return (static_cast<int>(order) >> kShift[step]) & 3;
}

}  // namespace Quorvel

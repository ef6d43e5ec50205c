/*
 * Narrows a JSON integer to 32 bits, checking the range before each cast.
 */
#include "engine/platform/json_int.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

std::optional<std::int32_t> JsonInt32(const nlohmann::json& value) {
  using Limits = std::numeric_limits<std::int32_t>;
  // This test comes first because is_number_integer is true for unsigned values as well.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  // Floats stop here, even whole ones such as 1.0.
  if (!value.is_number_integer()) return std::nullopt;
  const auto v = value.get<std::int64_t>();
  if (v < Limits::min() || v > Limits::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace engine

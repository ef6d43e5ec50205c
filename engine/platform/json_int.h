#pragma once
// Whole numbers read from JSON into 32-bit fields. The parser keeps integers above the int64 range
// as unsigned, and reading one of those as int64 wraps it negative (2^64-1 reads as -1), so the
// range check looks at which kind of integer it holds first.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace engine {

/// `value` as an int32, or nothing when it is not a whole number or does not fit.
std::optional<std::int32_t> JsonInt32(const nlohmann::json& value);

}  // namespace engine

#pragma once
// JSON parsing that never throws: malformed text comes back as an error naming the source and
// the problem ("content/x.json: parse error at line 3, column 7: ...").
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/result.h"

namespace engine {

/// Content and preference files are small; anything above this is refused unread.
inline constexpr std::uint64_t kMaxJsonFileBytes = 16ull << 20;

/// Parses `text`; `sourceName` (usually the file) starts the error message.
Result<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName);
/// Reads and parses a whole file.
Result<nlohmann::json> LoadJsonFile(const std::filesystem::path& path, std::uint64_t maxBytes = kMaxJsonFileBytes);

}  // namespace engine

/*
 * Orders the log levels from silent to most detailed and converts them to and from their names.
 */
#pragma once
// How much the publisher services log.
#include <optional>
#include <string_view>

namespace Quorvel {

enum class LogLevel { None = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };

inline std::string_view LogLevelName(LogLevel level) {
  constexpr std::string_view kNames[] = {"None", "Error", "Warning", "Info", "Debug"};
  const int i = static_cast<int>(level);
  // A number cast from outside 0 to 4 reads as "None" instead of indexing past the table.
  return i >= 0 && i < 5 ? kNames[i] : "None";
}

inline std::optional<LogLevel> ParseLogLevelName(std::string_view name) {
  // Matching is exact and case-sensitive, so "info" gives nullopt.
  for (int i = 0; i < 5; ++i) {
    if (LogLevelName(static_cast<LogLevel>(i)) == name) return static_cast<LogLevel>(i);
  }
  return std::nullopt;
}

}  // namespace Quorvel

/*
 * Names the kinds of placement point and reads them from text; the match is exact, so "Main" with
 * a capital gives nothing.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class PlacementPointType : std::int32_t { normal = 0, main = 1, table = 2 };

/// "normal", "main" or "table"; nothing for anything else.
inline std::optional<PlacementPointType> ParsePlacementPointType(std::string_view text) {
  if (text == "normal") return PlacementPointType::normal;
  if (text == "main") return PlacementPointType::main;
  if (text == "table") return PlacementPointType::table;
  return std::nullopt;
}

#pragma once
// The authored board and gear template, read from content ("board.json", "gear.json"). The
// board's "areas" list is append only: an area's place among the areas of its kind (points or
// multiplier) is its entry in the unlocker save, so reordering or removing one opens the wrong area
// in every existing save.
#include <cstdint>
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "board/placement_point_type.h"
#include "engine/graphics/color.h"
#include "engine/result.h"

struct BoardPointDef {
  std::int32_t id = 0;
  PlacementPointType type = PlacementPointType::normal;
  glm::vec2 at{0};  ///< x and z on the board
  float rotateMultiply = 1;
  std::vector<std::int32_t> neighbours;  ///< ids
  bool canRotateMultiplier = false;
  bool placeable = true;
  std::vector<std::int32_t> gear;  ///< part levels of a gear authored on the point
};

/// A multiplier gear beside a group of normal points.
struct BoardMultiplierDef {
  glm::vec2 at{0};  ///< x and z on the board
  float multiplier = 2;
  std::vector<std::int32_t> points;  ///< ids of the points it serves
};

/// A locked area: a lid over normal points, or over a multiplier gear. Its place in the board's
/// list of its kind is its entry in the save, so areas are only ever appended.
struct BoardAreaDef {
  std::vector<std::int32_t> points;        ///< ids of the normal points it covers
  std::optional<std::int32_t> multiplier;  ///< index of the multiplier gear it guards
  std::uint64_t price = 0;
  bool advertised = false;  ///< opened by a rewarded ad instead of money
};

struct BoardDef {
  float scale = 1;                    ///< of the whole board in the world
  std::vector<BoardPointDef> points;  ///< in the board's fixed order
  std::vector<BoardMultiplierDef> multipliers;
  std::vector<BoardAreaDef> areas;  ///< append only: the order is the save's index
  std::optional<glm::vec2> thrashBin;
  std::int32_t thrashBinId = 9000;

  /// Checks ids (unique, also the bin's), neighbours (known, not the point itself, not twice),
  /// types and numbers, that multipliers serve known normal points, each point once, and that
  /// areas cover known normal points or a known multiplier, none of them twice; errors start with
  /// `source` and name the point.
  static engine::Result<BoardDef> FromJson(const nlohmann::json& json, std::string_view source);
  const BoardPointDef* Find(std::int32_t id) const;
};

struct GearTemplateDef {
  float radius = 0.95f;  ///< to the tips of the teeth
  float innerRadius = 0.45f;
  float thickness = 0.3f;
  float toothDepth = 0.18f;
  int teethPerPart = 2;
  std::vector<float> partPointAngles{0, 60, 120, 180, 240, 300};  ///< degrees, in part order
  std::int32_t requiredRoundsForMoneyGain = 1;
  float teethDistance = 0.8f;  ///< from the centre to a part's trigger volume
  float teethRadius = 0.37f;
  engine::Color hubColor{0.54f, 0.56f, 0.6f, 1};
  engine::Color mainHubColor{0.29f, 0.31f, 0.35f, 1};

  /// Six part points are required; errors start with `source`.
  static engine::Result<GearTemplateDef> FromJson(const nlohmann::json& json, std::string_view source);
};

#pragma once
// How a part of one level looks: its colour and a small mark (a shape, one to four times), so no
// level is told by colour alone.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/graphics/color.h"
#include "engine/result.h"

enum class PartMarkShape { Dot, Square, Bar, Ring };

struct GearPartLook {
  engine::Color color{1, 1, 1, 1};
  PartMarkShape markShape = PartMarkShape::Dot;
  int markCount = 1;  ///< 0..4; the main gear's parts carry none
  engine::Color markColor{0, 0, 0, 1};

  /// Reads {"color": "#rrggbb", "mark": "dot"|"square"|"bar"|"ring", "marks": 1..4,
  /// "markColor": "#rrggbb"}; only "color" is required. Without "markColor" the mark is black on
  /// light colours and white on dark ones. Errors start with `source`.
  static engine::Result<GearPartLook> FromJson(const nlohmann::json& json, std::string_view source);
};

/// Black or white, whichever stands out more against `background`.
engine::Color ContrastingMark(engine::Color background);

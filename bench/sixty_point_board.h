#pragma once
// The benchmarks' full-size board: a 6 x 10 grid two units apart, as the game's board is laid out,
// each point joined to its four neighbours, the main point at one corner. Header-only.
#include <memory>
#include <utility>
#include <vector>

#include "board/test_board.h"

namespace bench_board {

inline constexpr int kColumns = 6;
inline constexpr int kRows = 10;

inline std::shared_ptr<const BoardAssets> SixtyPoints() {
  std::vector<board_test::PointSpec> points;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      board_test::PointSpec p{r * kColumns + c, {}, "normal", 2.0f * c, 2.0f * r};
      for (auto [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
        if (c + dc >= 0 && c + dc < kColumns && r + dr >= 0 && r + dr < kRows) {
          p.neighbours.push_back((r + dr) * kColumns + c + dc);
        }
      }
      points.push_back(p);
    }
  }
  points[0].type = "main";
  static const std::shared_ptr<const BoardAssets> assets = board_test::LoadAssets(board_test::BoardJson(points));
  return assets;
}

}  // namespace bench_board

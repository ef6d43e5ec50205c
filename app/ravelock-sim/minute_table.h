#pragma once
// One seed's minute rows (the game's --minute-rows CSV) read back: the header's column names and
// a row of numbers per game minute.
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"

namespace sim {

struct MinuteTable {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;

  /// The index of a column, or nothing.
  std::optional<std::size_t> Column(const std::string& name) const;
  /// The game time of the first row whose value in column is at least `atLeast`.
  std::optional<double> FirstReached(std::size_t column, double atLeast) const;
  /// The highest value of a column, 0 without rows.
  double Highest(std::size_t column) const;

  /// Reads a file; an error names the file and the line.
  static engine::Result<MinuteTable> Read(const std::string& path);
};

}  // namespace sim

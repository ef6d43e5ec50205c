/*
 * Turns a comma-separated file into column names and rows of finite doubles, and answers lookups
 * on them. Read checks the header's first five names and every later line's width, so the lookups
 * index rows without checking bounds and rely on the caller for a valid column index. Place 0 is
 * time_s by that header check, which is why FirstReached can return row[0] as the time.
 */
#include "app/ravelock-sim/minute_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {
namespace {

std::vector<std::string> Split(const std::string& line) {
  // An empty cell between commas is kept, but one after a last comma is not: "1,2," gives two
  // cells, and an empty line gives none.
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) out.push_back(cell);
  return out;
}

}  // namespace

std::optional<std::size_t> MinuteTable::Column(const std::string& name) const {
  const auto it = std::find(columns.begin(), columns.end(), name);
  if (it == columns.end()) return std::nullopt;
  return static_cast<std::size_t>(it - columns.begin());
}

std::optional<double> MinuteTable::FirstReached(std::size_t column, double atLeast) const {
  for (const std::vector<double>& row : rows) {
    if (row[column] >= atLeast) return row[0];
  }
  return std::nullopt;
}

double MinuteTable::Highest(std::size_t column) const {
  double best = 0;
  for (const std::vector<double>& row : rows) best = std::max(best, row[column]);
  return best;
}

engine::Result<MinuteTable> MinuteTable::Read(const std::string& path) {
  std::ifstream in(path);
  if (!in) return engine::Fail(path + ": cannot be read");
  MinuteTable table;
  std::string line;
  if (!std::getline(in, line)) return table;  // a run that ended before its first minute
  table.columns = Split(line);
  // The plots and the milestones read these by place.
  const std::vector<std::string> first = {"time_s", "balance", "income_per_s", "earned_per_s", "part_level"};
  // The size test must come first, since std::equal reads five names from the table's columns.
  // Extra columns after those are allowed.
  if (table.columns.size() < first.size() || !std::equal(first.begin(), first.end(), table.columns.begin()))
    return engine::Fail(path + ": line 1 is not the header of the minute rows (time_s,balance,income_per_s,...)");
  for (int n = 2; std::getline(in, line); ++n) {
    const std::vector<std::string> cells = Split(line);
    if (cells.size() != table.columns.size())
      return engine::Fail(path + ": line " + std::to_string(n) + " has " + std::to_string(cells.size()) +
                          " values for " + std::to_string(table.columns.size()) + " columns");
    std::vector<double> row;
    for (const std::string& cell : cells) {
      char* end = nullptr;
      const double v = std::strtod(cell.c_str(), &end);
      // strtod accepts "inf" and "nan", hence isfinite, and stops at the x of "12x", hence the end
      // test.
      if (cell.empty() || *end != '\0' || !std::isfinite(v))
        return engine::Fail(path + ": line " + std::to_string(n) + " holds \"" + cell + "\", not a number");
      row.push_back(v);
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace sim

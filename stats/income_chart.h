#pragma once
// The statistics panel's chart of income per second: the kept history cut into a fixed number of
// columns, each the mean income of its samples, scaled to the highest column.
#include <deque>
#include <vector>

#include "stats/statistics.h"

struct IncomeChart {
  /// Each column's height, 0..1 of the peak; all 0 when nothing was earned.
  std::vector<float> heights;
  /// The highest column's income per second.
  double peak = 0;
  /// Game seconds from the first sample to the last.
  double spanSeconds = 0;

  /// `columns` columns over history, oldest at the left. With fewer samples than columns each
  /// sample takes one column from the left and the rest stay 0.
  static IncomeChart Of(const std::deque<StatisticsSample>& history, int columns);
};

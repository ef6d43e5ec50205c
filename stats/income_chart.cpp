/*
 * Averages runs of consecutive samples into columns and divides each mean by the highest. The
 * early returns still give a chart with the requested number of zero heights, or none when columns
 * is not positive.
 */
#include "stats/income_chart.h"

#include <algorithm>

IncomeChart IncomeChart::Of(const std::deque<StatisticsSample>& history, int columns) {
  IncomeChart chart;
  if (columns <= 0) return chart;
  chart.heights.assign(static_cast<std::size_t>(columns), 0.0f);
  if (history.empty()) return chart;
  chart.spanSeconds = history.back().gameSeconds - history.front().gameSeconds;
  const std::size_t n = history.size();
  const std::size_t cols = static_cast<std::size_t>(columns);
  // Samples per column, rounded up, so the newest sample always has a column.
  const std::size_t per = (n + cols - 1) / cols;
  std::vector<double> means;
  // Five samples in four columns go two at a time, giving three means; the fourth column stays 0.
  for (std::size_t start = 0; start < n; start += per) {
    const std::size_t end = std::min(n, start + per);
    double sum = 0;
    for (std::size_t i = start; i < end; ++i) sum += history[i].incomePerSecond;
    // The last run may be short, so it is divided by its own length.
    means.push_back(sum / static_cast<double>(end - start));
  }
  chart.peak = *std::max_element(means.begin(), means.end());
  if (chart.peak <= 0) return chart;
  for (std::size_t i = 0; i < means.size(); ++i) chart.heights[i] = static_cast<float>(means[i] / chart.peak);
  return chart;
}

/*
 * Compares charts with heights worked out by hand, from an empty history to one that does not
 * divide evenly.
 */
#include "stats/income_chart.h"

#include <gtest/gtest.h>

namespace {

// The clock advances before it is stored, so samples fall at 60, 120, 180 and so on.
std::deque<StatisticsSample> Incomes(std::initializer_list<double> incomes) {
  std::deque<StatisticsSample> out;
  double t = 0;
  for (double i : incomes) out.push_back({t += 60, i, 0});
  return out;
}

TEST(IncomeChart, ColumnsAreMeansOfTheirSamplesScaledToThePeak) {
  // Incomes 2, 4, 6, 10 in two columns have means 3 and 8, hence 3/8 = 0.375 and 1. Five samples
  // split three and two, with means 3 and 4.5.
  const struct {
    const char* what;
    std::deque<StatisticsSample> history;
    int columns;
    std::vector<float> heights;
    double peak;
  } cases[] = {
      {"no history", {}, 3, {0, 0, 0}, 0},
      {"nothing earned", Incomes({0, 0}), 2, {0, 0}, 0},
      {"fewer samples than columns fill from the left", Incomes({1, 4}), 4, {0.25f, 1, 0, 0}, 4},
      {"two samples a column", Incomes({2, 4, 6, 10}), 2, {0.375f, 1}, 8},
      {"an uneven last column still shows the newest", Incomes({3, 3, 3, 3, 6}), 2, {3 / 4.5f, 1}, 4.5},
  };
  for (const auto& c : cases) {
    const IncomeChart chart = IncomeChart::Of(c.history, c.columns);
    ASSERT_EQ(chart.heights.size(), c.heights.size()) << c.what;
    for (std::size_t i = 0; i < c.heights.size(); ++i)
      EXPECT_FLOAT_EQ(chart.heights[i], c.heights[i]) << c.what << " " << i;
    EXPECT_DOUBLE_EQ(chart.peak, c.peak) << c.what;
  }
  EXPECT_DOUBLE_EQ(IncomeChart::Of(Incomes({1, 1, 1}), 8).spanSeconds, 120);
}

}  // namespace

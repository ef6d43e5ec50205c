/*
 * Keeps the history a sliding window by appending first and trimming after.
 */
#include "stats/statistics.h"

void Statistics::AddSample(const StatisticsSample& sample) {
  history.push_back(sample);
  while (history.size() > kKeptSamples) history.pop_front();
}

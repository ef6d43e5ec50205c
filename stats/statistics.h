#pragma once
// What the game keeps about a player's whole play, across runs: totals and a history of income
// and balance sampled once a minute of play. Saved as a small JSON file of its own
// (statistics_file.h); the game's save files do not carry it.
#include <cstdint>
#include <deque>

struct StatisticsSample {
  double gameSeconds = 0;  ///< game time played when it was taken
  double incomePerSecond = 0;
  double balance = 0;

  bool operator==(const StatisticsSample&) const = default;
};

struct Statistics {
  /// Game seconds between two samples.
  static constexpr double kSampleSeconds = 60;
  /// Samples kept: the last four hours of play.
  static constexpr std::size_t kKeptSamples = 240;

  double gameSeconds = 0;  ///< game time played (scaled)
  double realSeconds = 0;  ///< real time played
  double moneyEarned = 0;  ///< every gain of the balance added up; spends take nothing off
  std::int64_t gearsPlaced = 0;
  std::int64_t gearsJoined = 0;
  std::int64_t gearsSold = 0;
  std::int32_t highestPartLevel = 0;  ///< counted from 0, as the part levels are
  std::int32_t areasOpened = 0;
  std::int64_t upgradesBought = 0;
  std::int64_t interstitialsWatched = 0;
  std::int64_t rewardedWatched = 0;
  /// Oldest first, at most kKeptSamples.
  std::deque<StatisticsSample> history;

  /// Appends a sample and drops the oldest beyond kKeptSamples.
  void AddSample(const StatisticsSample& sample);

  bool operator==(const Statistics&) const = default;
};

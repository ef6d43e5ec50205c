#pragma once
// The statistics file in the data folder. A missing file is a first start. A damaged one (not
// JSON, not ours, a bad field) is moved aside as "<name>.bad" with one warning, and the
// statistics start anew, so a bad file never stops the game and is not lost.
#include <filesystem>
#include <string_view>

#include "engine/result.h"
#include "stats/statistics.h"

inline constexpr std::string_view kStatisticsFileName = "Statistics.json";

/// The persistent data folder's statistics file.
std::filesystem::path StatisticsFilePath();
struct LoadedStatistics {
  Statistics stats;
  /// False when a damaged file could not be moved aside: it must not be saved over.
  bool mayOverwrite = true;
};

/// The statistics saved at path; fresh ones when there is none or it was damaged (set aside).
LoadedStatistics LoadStatisticsFile(const std::filesystem::path& path);
/// Writes crash-safely (old or new file after any crash); nothing while saving is stopped for a
/// reset. The error names the path.
engine::Status SaveStatisticsFile(const std::filesystem::path& path, const Statistics& stats);

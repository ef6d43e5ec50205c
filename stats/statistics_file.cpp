/*
 * Loads and saves the statistics file. On loading, unreadable JSON and a refused field both end in
 * one problem text, after which the file is moved aside and fresh statistics are returned. If the
 * move fails, mayOverwrite comes back false; SaveStatisticsFile does not look at it, so the caller
 * must.
 */
#include "stats/statistics_file.h"

#include <system_error>

#include "core/save_file.h"
#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/json_load.h"
#include "engine/platform/persistent_data.h"
#include "stats/statistics_json.h"

namespace fs = std::filesystem;

namespace {
// A few hours of samples take some ten kilobytes; anything this large is not ours.
constexpr std::uint64_t kMaxStatisticsBytes = 1u << 20;
}  // namespace

fs::path StatisticsFilePath() { return fs::path(engine::PersistentDataPath()) / kStatisticsFileName; }

LoadedStatistics LoadStatisticsFile(const fs::path& path) {
  std::error_code ec;
  // Only a clear "not there" counts as a first start. If the check itself fails, loading goes on
  // and the load decides.
  if (!fs::exists(path, ec) && !ec) return {};
  std::string problem;
  if (auto json = engine::LoadJsonFile(path, kMaxStatisticsBytes); !json) {
    problem = json.ErrorMessage();
  } else if (auto stats = StatisticsFromJson(*json, path.string()); !stats) {
    problem = stats.ErrorMessage();
  } else {
    return {std::move(*stats), true};
  }
  if (auto aside = engine::MoveAside(path)) {
    engine::LogWarning("statistics damaged (", problem, "); moved to ", aside->string(), " and starting anew");
    return {};
  } else {
    engine::LogWarning("statistics damaged (", problem, ") and ", aside.ErrorMessage(),
                       "; starting anew without saving over it");
    return {{}, false};
  }
}

engine::Status SaveStatisticsFile(const fs::path& path, const Statistics& stats) {
  const std::string text = StatisticsToJson(stats).dump();
  return save_file_detail::WriteSaveBytes(path, engine::Bytes(text.begin(), text.end()));
}

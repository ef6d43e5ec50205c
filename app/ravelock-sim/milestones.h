#pragma once
// The milestones of the economy across seeds: when each seed first reached the tutorial's end,
// each area count, each upgrade level, each part level and the loss; per milestone the median and
// the spread (lowest, highest) over the seeds that reached it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ravelock-sim/minute_table.h"
#include "app/ravelock-sim/seed_runs.h"
#include "engine/result.h"

namespace sim {

struct Milestone {
  std::string name;  ///< "area 1", "part level 3", "upgrade_income level 2", "loss", "tutorial done"
  /// Game seconds per seed, in seed order; nothing where the seed did not reach it or failed.
  std::vector<std::optional<double>> seconds;

  int Reached() const;
  /// Over the seeds that reached it; nothing when none did.
  std::optional<double> Median() const;
  std::optional<double> Lowest() const;
  std::optional<double> Highest() const;
};

/// The milestones from the runs and their tables (a failed run's table is empty).
std::vector<Milestone> FindMilestones(const std::vector<SeedRun>& runs, const std::vector<MinuteTable>& tables);

/// Writes summary.csv: a status row (each seed's outcome), then one row per milestone:
///   milestone,reached,median_s,lowest_s,highest_s,seed_<n>...
engine::Status WriteSummary(const std::string& path, const std::vector<SeedRun>& runs,
                            const std::vector<Milestone>& milestones);

}  // namespace sim

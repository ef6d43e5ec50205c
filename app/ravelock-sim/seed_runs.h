#pragma once
// Runs the game once per seed, each as its own process (the game's class-wide state rules out
// threads), `jobs` at once. Each run plays headless with the bot from a fresh data folder
// DIR/<seed>/ and writes DIR/<seed>.csv (its minute rows) and DIR/<seed>.log (its output). A run
// that crashes, fails or outlives its timeout (then it is killed) is reported and the others go on.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ravelock-sim/sim_options.h"

namespace sim {

struct SeedRun {
  std::uint64_t seed = 0;
  bool ok = false;
  /// "ok", "crashed (signal 11)", "failed (exit code 1)", "timed out after 90 s", ...
  std::string status;
  double wallSeconds = 0;
  /// The game seconds the bot reported (its summary line); 0 when it printed none.
  double gameSeconds = 0;
  /// When the bot finished the tutorial, from its summary line; below 0 when it did not.
  double tutorialDoneAt = -1;
};

/// The rows file and the log of a seed.
std::string RowsPath(const std::string& out, std::uint64_t seed);
std::string LogPath(const std::string& out, std::uint64_t seed);

/// Runs every seed of options with `game`; shows a progress line on stderr when it is a terminal.
std::vector<SeedRun> RunSeeds(const SimOptions& options, const std::string& game);

}  // namespace sim

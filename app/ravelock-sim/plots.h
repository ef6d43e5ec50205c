#pragma once
// The plots of a simulation, made by gnuplot from data files: gnuplot is made for plotting
// data, takes a script, and draws axes, labels and lines itself, so no picture is drawn by hand.
// This writes DIR/median.csv (the median of every seed at each minute) and DIR/plots.gp, then runs
// gnuplot on it for DIR/balance.png, DIR/income.png and DIR/part_level.png: one thin line per
// seed, the median bold.
#include <string>
#include <vector>

#include "app/ravelock-sim/minute_table.h"
#include "app/ravelock-sim/seed_runs.h"
#include "engine/result.h"

namespace sim {

/// The PNG files MakePlots writes, in DIR.
inline const std::vector<std::string> kPlotFiles = {"balance.png", "income.png", "part_level.png"};

/// Writes the median table and the script and runs gnuplot. An error says what failed (gnuplot
/// missing: how to install it); the data files are written either way.
engine::Status MakePlots(const std::string& out, const std::vector<SeedRun>& runs,
                         const std::vector<MinuteTable>& tables);

}  // namespace sim

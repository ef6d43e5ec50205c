// ravelock-sim: runs the real game headless with the bot for hours of game time on many seeds at
// once, and writes what the economy did: DIR/<seed>.csv, DIR/summary.csv and PNG plots.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/ravelock-sim/milestones.h"
#include "app/ravelock-sim/minute_table.h"
#include "app/ravelock-sim/plots.h"
#include "app/ravelock-sim/seed_runs.h"
#include "app/ravelock-sim/sim_options.h"

namespace fs = std::filesystem;

namespace {

// The game built beside this program: build/app/ravelock-sim/ -> build/app/ravelock/ravelock.
std::string GameBesideUs() {
  // The link leads to this program's file. The first parent_path gives its folder and the second
  // the folder above, so build/app/ravelock-sim/ravelock-sim leads to build/app/ravelock/ravelock.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // With the bare name, main's access check looks in the current folder.
  if (ec) return "ravelock";
  return (self.parent_path().parent_path() / "ravelock" / "ravelock").string();
}

// Returns 2 so that a wrong command line can be told from a run that had trouble, which exits with
// 1.
int Usage(const std::string& reason) {
  std::fprintf(stderr, "ravelock-sim: %s\n", reason.c_str());
  return 2;
}

// 150 seconds gives "2.5 min"; a milestone without a median gives "never".
std::string Minutes(const std::optional<double>& seconds) {
  if (!seconds) return "never";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f min", *seconds / 60);
  return text;
}

// The pacing goals: the first area within about 3 minutes, each later one within about 10 of
// the one before, the tutorial within the first minutes. Median over the seeds.
void ReportPacing(const std::vector<sim::Milestone>& milestones) {
  // The last area seen. This relies on FindMilestones listing the areas in rising order, so that
  // each gap is between neighbours.
  const sim::Milestone* previous = nullptr;
  for (const sim::Milestone& m : milestones) {
    if (m.name == "tutorial done") {
      std::printf("pacing: tutorial done, median %s (goal: early)\n", Minutes(m.Median()).c_str());
    } else if (m.name == "area 1") {
      const auto median = m.Median();
      // The limit is in seconds, and no median at all counts as missed.
      std::printf("pacing: first area, median %s (goal 3 min) %s\n", Minutes(median).c_str(),
                  median && *median <= 180 ? "ok" : "MISSED");
      previous = &m;
    } else if (previous && m.name.rfind("area ", 0) == 0) {
      // Held as a Milestone so that Median and Reached work on the gaps too. Index i is the same
      // seed in both areas, and a seed that lacks either one gives no gap. With area 1 at 120 s
      // and 180 s and area 2 at 600 s and 900 s, the gaps are 480 and 720, their median is 600,
      // and the goal is just met.
      sim::Milestone gap{m.name, {}};
      for (std::size_t i = 0; i < m.seconds.size(); ++i) {
        const auto& a = previous->seconds[i];
        const auto& b = m.seconds[i];
        gap.seconds.push_back(a && b ? std::optional<double>(*b - *a) : std::nullopt);
      }
      const auto median = gap.Median();
      std::printf("pacing: %s after the one before, median %s over %d seeds (goal 10 min) %s\n", m.name.c_str(),
                  Minutes(median).c_str(), gap.Reached(), median && *median <= 600 ? "ok" : "MISSED");
      previous = &m;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimOptions options;
  std::string seeds;
  CLI::App cli{"Runs the game with the bot on many seeds and writes the economy's tables and plots.", "ravelock-sim"};
  cli.add_option("--hours", options.hours, "Game hours per seed")->required()->check(CLI::Range(0.001, 1000.0));
  cli.add_option("--seeds", seeds, "Seeds to run: A..B, or one seed")->required();
  cli.add_option("--jobs", options.jobs, "Games at once (default: the cores)")->check(CLI::Range(1, 1024));
  cli.add_option("--out", options.out, "Output folder (default: sim-out)");
  cli.add_option("--game", options.game, "The game program (default: the ravelock built beside this program)");
  cli.add_option("--timeout", options.timeout,
                 "Wall seconds a seed may take before it is stopped (default: from --hours)")
      ->check(CLI::Range(0.1, 1e7));
  cli.add_option("--sdk-sim", options.sdkSim, "Passed to the game: how the simulated ad SDKs behave");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a ParseError, with code 0; other codes become 2, the same as
    // Usage gives.
    const int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  const auto range = sim::ParseSeedRange(seeds);
  if (!range) return Usage("--seeds: A..B with whole numbers A <= B (or one seed) is expected, not \"" + seeds + "\"");
  options.firstSeed = range->first;
  options.lastSeed = range->last;
  // The difference is one less than the number of seeds: 0..99999 passes and 0..100000 is refused.
  if (range->last - range->first >= 100000) return Usage("--seeds: at most 100000 seeds at a time");
  // The option's range starts at 1, so 0 means that --jobs was not given. The core count may be
  // reported as 0, hence the lower limit of 1.
  if (options.jobs == 0) options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (options.out.empty()) options.out = "sim-out";
  if (options.game.empty()) options.game = GameBesideUs();
  // Checked before the output folder is made or a seed is started.
  if (access(options.game.c_str(), X_OK) != 0) return Usage("the game program " + options.game + " cannot be run");
  std::error_code ec;
  fs::create_directories(options.out, ec);
  // An existing folder is no error, so the outcome is judged by the error code and by what is at
  // the path now.
  if (ec || !fs::is_directory(options.out)) return Usage("cannot make the output folder " + options.out);

  const auto started = std::chrono::steady_clock::now();
  std::vector<sim::SeedRun> runs = sim::RunSeeds(options, options.game);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  bool trouble = false;
  // One table per run, left empty for a failed one, so that index i means the same seed in both
  // lists.
  std::vector<sim::MinuteTable> tables(runs.size());
  double gameSeconds = 0, seedWall = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (!runs[i].ok) {
      trouble = true;
      continue;
    }
    auto table = sim::MinuteTable::Read(sim::RowsPath(options.out, runs[i].seed));
    if (!table) {
      // Marked before the milestones and the summary are made, so both treat this seed as failed.
      runs[i].ok = false;
      runs[i].status = "failed (" + table.ErrorMessage() + ")";
      std::fprintf(stderr, "ravelock-sim: seed %llu: %s\n", static_cast<unsigned long long>(runs[i].seed),
                   table.ErrorMessage().c_str());
      trouble = true;
      continue;
    }
    tables[i] = std::move(*table);
    gameSeconds += runs[i].gameSeconds;
    seedWall += runs[i].wallSeconds;
  }
  const std::vector<sim::Milestone> milestones = sim::FindMilestones(runs, tables);
  const std::string summary = (fs::path(options.out) / "summary.csv").string();
  // Without the summary the program stops here, while missing plots only set the exit code, since
  // the tables are already written.
  if (auto s = sim::WriteSummary(summary, runs, milestones); !s) {
    std::fprintf(stderr, "ravelock-sim: %s\n", s.ErrorMessage().c_str());
    return 1;
  }
  if (auto s = sim::MakePlots(options.out, runs, tables); !s) {
    std::fprintf(stderr, "ravelock-sim: no plots: %s; the CSV files are written\n", s.ErrorMessage().c_str());
    trouble = true;
  }
  ReportPacing(milestones);
  const auto ok = std::count_if(runs.begin(), runs.end(), [](const sim::SeedRun& r) { return r.ok; });
  // The per-seed rate divides by the summed wall time of the good seeds, the joint rate by the
  // time of the whole batch. Four seeds of 3600 game s, each taking 60 wall s side by side, give
  // 14400 / 240 = 60 per seed and 14400 / 60 = 240 together.
  std::printf(
      "ravelock-sim: %td of %zu seeds ran; %.0f game s in %.1f wall s (%.0f game s per wall s per seed, %.0f "
      "together, %d at once); wrote %s\n",
      ok, runs.size(), gameSeconds, wall, seedWall > 0 ? gameSeconds / seedWall : 0.0,
      wall > 0 ? gameSeconds / wall : 0.0, options.jobs, options.out.c_str());
  return trouble ? 1 : 0;
}

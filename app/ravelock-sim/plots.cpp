/*
 * Turns the seeds' tables into a median CSV and a gnuplot script, then runs gnuplot as a child
 * process and waits for it. MakePlots keeps that order because the script names median.csv and
 * gnuplot reads both files; the first step to fail ends the work. Entry i of runs and entry i of
 * tables must belong to the same seed, as WriteScript pairs them by index. WriteMedian sees only
 * the tables, so a failed seed stays out of the median only when its table is empty.
 */
#include "app/ravelock-sim/plots.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace sim {
namespace fs = std::filesystem;
namespace {

// The columns every minute table starts with, plotted in this order.
struct Plot {
  const char* file;
  const char* title;
  int column;  // 1-based, as gnuplot counts
  bool logScale;
};
// The numbers follow the header WriteMedian writes, so income.png plots earned_per_s (4), not
// income_per_s (3).
constexpr Plot kPlots[] = {
    {"balance.png", "Balance", 2, true},
    {"income.png", "Income per second (money earned over each minute)", 4, true},
    {"part_level.png", "Part level", 5, false},
};

// Works on a copy, so the caller's order is kept. {4, 1, 3} gives 3 and {4, 1, 3, 2} gives (2 + 3)
// / 2 = 2.5. The list must not be empty; WriteMedian stops before that happens.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// gnuplot's single-quoted strings take everything as it is but the quote, which is doubled.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

engine::Status WriteMedian(const std::string& path, const std::vector<MinuteTable>& tables) {
  std::ofstream out(path);
  // The same first columns as the minute rows, so one script plots both.
  constexpr std::size_t kColumns = 4;
  out << "time_s,balance,income_per_s,earned_per_s,part_level\n";
  // Each row takes the median of the tables that still reach it: with tables of 3 and 5 rows, rows
  // 3 and 4 come from the longer one alone. The time is that of the last such table, so equal row
  // numbers must mean equal times.
  for (std::size_t row = 0;; ++row) {
    std::vector<double> values[kColumns];
    double time = 0;
    for (const MinuteTable& t : tables) {
      if (row >= t.rows.size()) continue;
      time = t.rows[row][0];
      for (std::size_t c = 0; c < kColumns; ++c) values[c].push_back(t.rows[row][c + 1]);
    }
    if (values[0].empty()) break;
    out << time;
    for (const std::vector<double>& v : values) out << "," << Median(v);
    out << "\n";
  }
  // Flushing first makes a late write error, such as a full disk, show in the stream's state.
  out.flush();
  if (!out) return engine::Fail("cannot write " + path);
  return engine::Success();
}

engine::Status WriteScript(const std::string& path, const std::string& out, const std::vector<SeedRun>& runs,
                           const std::vector<MinuteTable>& tables) {
  std::ofstream gp(path);
  gp << "set datafile separator ','\n"
        "set terminal pngcairo size 1200,700 font 'DejaVu Sans,12'\n"
        "set xlabel 'game time (minutes)'\n"
        "set grid\n"
        "set key top left\n";
  const auto seeds = std::count_if(runs.begin(), runs.end(), [](const SeedRun& r) { return r.ok; });
  for (const Plot& p : kPlots) {
    // gnuplot keeps its settings from plot to plot, so the linear part level plot has to unset the
    // log scale left by the one before it.
    gp << "set output " << Quote((fs::path(out) / p.file).string()) << "\n"
       << "set title " << Quote(std::string(p.title) + ", " + std::to_string(seeds) + " seeds") << "\n"
       << (p.logScale ? "set logscale y\n" : "unset logscale y\n") << "plot ";
    bool first = true;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (!runs[i].ok || tables[i].rows.empty()) continue;
      // "skip 1" passes over the header, and $1/60 turns seconds into minutes, so 90 is drawn at
      // 1.5.
      gp << (first ? "" : ", ") << Quote(RowsPath(out, runs[i].seed)) << " skip 1 using ($1/60):" << p.column
         << " with lines lw 1 lc rgb '#9ab3d5' notitle";
      first = false;
    }
    // The median comes last so that it is drawn over the thin lines. With no seed to plot, first
    // is still true and no stray comma is written.
    gp << (first ? "" : ", ") << Quote((fs::path(out) / "median.csv").string()) << " skip 1 using ($1/60):" << p.column
       << " with lines lw 4 lc rgb '#102a5c' title 'median'\n";
  }
  gp.flush();
  if (!gp) return engine::Fail("cannot write " + path);
  return engine::Success();
}

// Runs gnuplot on the script, its messages going to DIR/plots.log.
engine::Status RunGnuplot(const std::string& script, const std::string& log) {
  std::string program = "gnuplot";
  std::vector<char*> argv = {program.data(), const_cast<char*>(script.c_str()), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // Searches PATH and returns the error number itself, so rc, not errno, goes to strerror.
  const int rc = posix_spawnp(&pid, "gnuplot", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc == ENOENT) return engine::Fail("gnuplot is not installed (apt-get install gnuplot-nox)");
  if (rc != 0) return engine::Fail(std::string("cannot start gnuplot: ") + std::strerror(rc));
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return engine::Fail("gnuplot failed on " + script + "; its messages are in " + log);
  return engine::Success();
}

}  // namespace

engine::Status MakePlots(const std::string& out, const std::vector<SeedRun>& runs,
                         const std::vector<MinuteTable>& tables) {
  const fs::path dir(out);
  if (auto s = WriteMedian((dir / "median.csv").string(), tables); !s) return s;
  const std::string script = (dir / "plots.gp").string();
  if (auto s = WriteScript(script, out, runs, tables); !s) return s;
  return RunGnuplot(script, (dir / "plots.log").string());
}

}  // namespace sim

/*
 * Plays each seed in a child process and polls the children from one thread until each seed has a
 * result. RunSeeds lists the runs in seed order, fills free places through Start and looks at
 * every child in turn. A normal end, a crash, a time-out and a failed start all go through the
 * local finish, which must be called exactly once per seed because its count ends the main loop.
 * RowsPath and LogPath name the files both for the child and for the checks made after it ends.
 */
#include "app/ravelock-sim/seed_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace sim {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

// A child that has not been reaped yet. The index leads to its entry in runs, and the pid is also
// its process group's id.
struct Running {
  std::size_t index;
  pid_t pid;
  Clock::time_point started;
};

// Gives whole numbers without the decimals of std::to_string: 1.5 hours become 5400 seconds and
// the text "5400".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// Starts the game in a process group of its own (so a time-out takes any children with it),
// its output going to the seed's log.
pid_t Start(const SimOptions& options, const std::string& game, std::uint64_t seed, std::string& error) {
  const std::string data = (fs::path(options.out) / std::to_string(seed)).string();
  std::error_code ec;
  fs::remove_all(data, ec);  // a fresh player every time
  fs::create_directories(data, ec);
  if (ec) {
    error = "cannot make " + data + ": " + ec.message();
    return -1;
  }
  std::vector<std::string> args = {game,
                                   "--headless",
                                   "--autoplay",
                                   "--seconds",
                                   Number(options.hours * 3600),
                                   "--seed",
                                   std::to_string(seed),
                                   "--data-dir",
                                   data,
                                   "--minute-rows",
                                   RowsPath(options.out, seed),
                                   "--log-level",
                                   "warning"};
  if (!options.sdkSim.empty()) args.insert(args.end(), {"--sdk-sim", options.sdkSim});
  // These pointers lead into the strings of args, so args must be complete before they are taken
  // and must outlive the spawn. The null marks the end of the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const std::string log = LogPath(options.out, seed);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Truncating drops an earlier run's log, whose summary ReadSummary could otherwise take for this
  // run's. The dup2 must follow, so that stderr joins stdout in the same open file.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The group of 0 set below counts only with this flag, and makes the child's pid its group id.
  // The kill in RunSeeds relies on that.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, game.c_str(), &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    error = "cannot start " + game + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

// The exact text "ok" is what finish compares with to decide whether a run succeeded.
std::string ExitStatus(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "crashed (signal " + std::to_string(sig) + (name ? std::string(", ") + name : std::string()) + ")";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "failed (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
  return "ok";
}

// The bot's summary line: "autoplay: 600 s, ... tutorial done at 21.5 s".
void ReadSummary(const std::string& log, SeedRun& run) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    // rfind from position 0 can match only at the start of the line. The offsets 10 and 17 below
    // are the lengths of the two labels, and atof stops at the first character after the number.
    // If several lines match, the last wins.
    if (line.rfind("autoplay: ", 0) != 0) continue;
    run.gameSeconds = std::atof(line.c_str() + 10);
    const std::size_t at = line.find("tutorial done at ");
    if (at != std::string::npos) run.tutorialDoneAt = std::atof(line.c_str() + at + 17);
  }
}

void ShowProgress(bool terminal, std::size_t done, std::size_t running, std::size_t failed, std::size_t total,
                  Clock::time_point start) {
  if (!terminal) return;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The carriage return makes each call overwrite the last. No newline follows, so finish writes
  // one before its own message.
  std::fprintf(stderr, "\rravelock-sim: %zu/%zu seeds done, %zu running, %zu failed, %.0f s ", done, total, running,
               failed, seconds);
  std::fflush(stderr);
}

}  // namespace

std::string RowsPath(const std::string& out, std::uint64_t seed) {
  return (fs::path(out) / (std::to_string(seed) + ".csv")).string();
}
std::string LogPath(const std::string& out, std::uint64_t seed) {
  return (fs::path(out) / (std::to_string(seed) + ".log")).string();
}

std::vector<SeedRun> RunSeeds(const SimOptions& options, const std::string& game) {
  std::vector<SeedRun> runs;
  // Testing after the append lets lastSeed be the largest 64-bit value without the counter
  // wrapping. firstSeed must not be above lastSeed.
  for (std::uint64_t s = options.firstSeed;; ++s) {
    runs.emplace_back().seed = s;
    if (s == options.lastSeed) break;
  }
  const double timeout = options.timeout > 0 ? options.timeout : DefaultTimeout(options.hours);
  const bool terminal = isatty(STDERR_FILENO);
  const Clock::time_point start = Clock::now();
  std::vector<Running> running;
  std::size_t next = 0, done = 0, failed = 0;
  // Takes the start time by itself because a seed that failed to start has no Running entry.
  auto finish = [&](SeedRun& run, std::string status, Clock::time_point started) {
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    ReadSummary(LogPath(options.out, run.seed), run);
    std::error_code ec;
    // A clean exit still fails without a rows file. With ec, an error in the lookup counts as a
    // missing file instead of throwing.
    if (status == "ok" && !fs::exists(RowsPath(options.out, run.seed), ec)) status = "failed (no minute rows)";
    run.ok = status == "ok";
    run.status = std::move(status);
    ++done;
    if (!run.ok) ++failed;
    if (!terminal || !run.ok) {
      if (terminal) std::fputc('\n', stderr);
      std::fprintf(stderr, "ravelock-sim: seed %llu %s in %.1f s\n", static_cast<unsigned long long>(run.seed),
                   run.status.c_str(), run.wallSeconds);
    }
  };

  while (done < runs.size()) {
    // jobs must already be a positive count here: with 0 nothing would start and the outer loop
    // would not end.
    while (running.size() < static_cast<std::size_t>(options.jobs) && next < runs.size()) {
      std::string error;
      const Clock::time_point started = Clock::now();
      const pid_t pid = Start(options, game, runs[next].seed, error);
      if (pid < 0) {
        finish(runs[next], "failed (" + error + ")", started);
      } else {
        running.push_back({next, pid, started});
      }
      ++next;
    }
    // Only a child still running advances i, since after an erase the next entry has moved into
    // place i.
    for (std::size_t i = 0; i < running.size();) {
      Running& r = running[i];
      int status = 0;
      // WNOHANG returns 0 at once while the child runs. The exit is tested before the age, so a
      // game that ended just past its limit keeps its own result.
      const pid_t got = waitpid(r.pid, &status, WNOHANG);
      const double age = std::chrono::duration<double>(Clock::now() - r.started).count();
      if (got == r.pid) {
        finish(runs[r.index], ExitStatus(status), r.started);
      } else if (got < 0) {
        finish(runs[r.index], std::string("failed (lost the process: ") + std::strerror(errno) + ")", r.started);
      } else if (age > timeout) {
        // The negative pid signals the whole group. The blocking waitpid then reaps the killed
        // child, so no zombie is left.
        kill(-r.pid, SIGKILL);
        waitpid(r.pid, &status, 0);
        finish(runs[r.index], "timed out after " + Number(timeout) + " s", r.started);
      } else {
        ++i;
        continue;
      }
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ShowProgress(terminal, done, running.size(), failed, runs.size(), start);
    // Keeps the polling from taking up a core; an end or a time-out may be noticed about 50 ms
    // late.
    if (done < runs.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (terminal) std::fputc('\n', stderr);
  return runs;
}

}  // namespace sim

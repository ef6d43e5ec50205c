/*
 * Forks the server with both output streams in a log file, then reads that log until the line with
 * the address appears, because the port is not known beforehand. Stop ends and reaps the process
 * and keeps its status for later calls.
 */
#include "tests/support/remote_server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>

#include "tests/support/run_program.h"

namespace test_support {

RemoteServerProcess::RemoteServerProcess(const std::vector<std::string>& args, const std::filesystem::path& log)
    : log_(log) {
  // Port 0 lets the system pick a free port.
  std::vector<std::string> argv = {ProgramPath("app/ravelock_remote_server/ravelock-remote-server"), "--port", "0"};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = ::fork();
  if (pid_ == 0) {
    FILE* out = std::fopen(log.c_str(), "w");
    // _exit skips the exit handlers and stream buffers that the child copied from the test
    // process.
    if (!out) ::_exit(127);
    ::dup2(::fileno(out), 1);
    ::dup2(::fileno(out), 2);
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  // The server's start is outside the game's clock: wait on the wall clock for its first line.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The pattern runs to the closing slash of the path, so a line only partly written does not
  // match with a shortened port.
  const std::regex listening("listening on (http://127\\.0\\.0\\.1:[0-9]+/RemoteConfigs/)");
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch m;
    const std::string text = ReadText(log_);
    if (std::regex_search(text, m, listening)) {
      url_ = m[1];
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int RemoteServerProcess::Stop() {
  if (pid_ <= 0) return status_;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = 0;
  // A server ended by SIGTERM itself, signal 15, gives 143.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

std::string RemoteServerProcess::Output() const { return ReadText(log_); }

}  // namespace test_support

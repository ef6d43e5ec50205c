/*
 * Starts an Xvfb child process, learns its display number through a pipe and sets DISPLAY to it.
 * UseVirtualDisplay keeps the server object in a static, so the child lives until static
 * destruction, when it is terminated and reaped. DISPLAY changes only after a valid number has
 * arrived.
 */
#include "engine/render/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace engine {
namespace {

class Xvfb {
 public:
  ~Xvfb() {
    // The guard matters: kill with -1 would signal every process this one may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }

  Status Start() {
    int fds[2];
    if (pipe(fds) != 0) return Fail(std::string("Xvfb: no pipe: ") + std::strerror(errno));
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Xvfb's own chatter would drown the test output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the child holds the other one, so read reports end of
    // file if Xvfb exits early instead of waiting out the timeout.
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = -1;
      return Fail(std::string("cannot start Xvfb (install the xvfb package): ") + std::strerror(rc));
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces: "9" followed by "9\n" gives 99. The 15 seconds apply to each
    // wait.
    while (number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 15000) <= 0) break;
      char buffer[32];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      return Fail("Xvfb started but did not report a display number within 15 seconds");
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    return Success();
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace

Status UseVirtualDisplay() {
  static std::unique_ptr<Xvfb> server;
  // A static initialiser runs once even with concurrent callers, and a failed start is remembered
  // too.
  static Status result = [] {
    server = std::make_unique<Xvfb>();
    return server->Start();
  }();
  return result;
}

}  // namespace engine

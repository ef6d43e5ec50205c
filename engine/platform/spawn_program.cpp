/*
 * Starts a child process and leaves a detached thread to collect its exit status, so the caller
 * gets the process id at once.
 */
#include "engine/platform/spawn_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace engine {

Result<int> SpawnProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return Fail("cannot start a program: no program named");
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The list must end in a null pointer. The other entries point into argv's strings, which
  // outlive the spawn call.
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) return Fail("cannot start " + argv[0] + ": " + std::strerror(rc));

  std::string name = argv[0];
  // Captures copies, because the thread can outlive this call and the caller's argv.
  std::thread([pid, name] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR means try again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      LogWarning(name, " exited with status ", WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      LogWarning(name, " was ended by signal ", WTERMSIG(status));
    }
  }).detach();
  return static_cast<int>(pid);
}

}  // namespace engine

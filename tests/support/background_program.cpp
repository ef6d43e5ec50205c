/*
 * Starts a child process with its output sent to /dev/null and later kills and reaps it. pid_ is
 * the only state: above zero while there is a child to reap, zero after a failed start or a kill,
 * so a second Kill does nothing.
 */
#include "tests/support/background_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace test_support {

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must not change before the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
}

bool BackgroundProgram::Kill() {
  if (pid_ <= 0) return false;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = 0;
  // A child that had already ended keeps its own exit status until it is reaped, so the result is
  // false.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace test_support

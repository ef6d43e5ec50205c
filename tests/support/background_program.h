#pragma once
// A program of ours running in the background with its output dropped, for the kill tests;
// killed (SIGKILL) and reaped on the way out.
#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

class BackgroundProgram {
 public:
  /// Starts `program` (a path) with `args` in the inherited environment.
  BackgroundProgram(const std::string& program, const std::vector<std::string>& args);
  ~BackgroundProgram() { Kill(); }
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  /// SIGKILL and wait; true when the program was still running (it died of the signal).
  bool Kill();

 private:
  pid_t pid_ = 0;
};

}  // namespace test_support

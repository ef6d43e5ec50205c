#include "engine/platform/spawn_program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/log.h"

namespace engine {
namespace {

// A zombie still answers kill(pid, 0); once reaped the id is gone.
bool WaitUntilReaped(int pid) {
  for (int i = 0; i < 2500; ++i) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(SpawnProgramTest, ChildrenAreReapedWithoutWaitingForThem) {
  auto pid = SpawnProgram({"true"});
  ASSERT_TRUE(pid.Ok()) << pid.ErrorMessage();
  EXPECT_TRUE(WaitUntilReaped(*pid));
}

TEST(SpawnProgramTest, ArgumentsReachTheProgramUnchanged) {
  // With a shell, "; exit 3" would run; as one argument it is only text for `test`.
  LogCapture log;
  auto pid = SpawnProgram({"test", "x; exit 3", "=", "x; exit 3"});
  ASSERT_TRUE(pid.Ok()) << pid.ErrorMessage();
  ASSERT_TRUE(WaitUntilReaped(*pid));
  EXPECT_EQ(log.Count("exited with status"), 0) << log.Text();
}

TEST(SpawnProgramTest, FailuresAreReported) {
  auto missing = SpawnProgram({"ravelock-no-such-program"});
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.ErrorMessage().find("ravelock-no-such-program"), std::string::npos);
  EXPECT_FALSE(SpawnProgram({}).Ok());

  // The reaper thread logs, so collect its line under our own lock.
  std::mutex mutex;
  std::string lines;
  LogSink previous = SetLogSink([&](LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex);
    if (level == LogLevel::Warning) lines.append(line).append("\n");
  });
  auto pid = SpawnProgram({"false"});
  ASSERT_TRUE(pid.Ok());
  bool logged = false;
  for (int i = 0; i < 2500 && !logged; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard lock(mutex);
    logged = lines.find("false exited with status 1") != std::string::npos;
  }
  SetLogSink(std::move(previous));
  EXPECT_TRUE(logged) << lines;
}

}  // namespace
}  // namespace engine

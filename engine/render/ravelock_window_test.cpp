// The ravelock program in its window mode, run as a user would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/render/virtual_display.h"
#include "engine/render/window.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

/// Runs the program with the current environment less `unset`; output is collected.
ProgramRun RunRavelock(const std::vector<std::string>& args, const std::vector<std::string>& unset = {}) {
  const std::string program = std::string(RAVELOCK_BINARY_DIR) + "/app/ravelock/ravelock";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool drop = false;
    for (const std::string& name : unset) drop = drop || entry.rfind(name + "=", 0) == 0;
    if (!drop) env.push_back(entry);
  }
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  ProgramRun run;
  if (rc != 0) {
    close(fds[0]);
    run.output = "cannot start " + program + " (build the ravelock target): " + std::strerror(rc);
    return run;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

class RavelockWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ravelock-window-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(RavelockWindow, WithoutADisplayItSaysSoInOneLineAndExitsNonZero) {
  const fs::path data = dir_ / "data";
  const ProgramRun run = RunRavelock({"--data-dir", data.string()}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_NE(run.exitCode, 0);
  ASSERT_FALSE(run.output.empty());
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "more than one line:\n" << run.output;
  for (const char* part : {"no display", "--headless", "xvfb-run -a ravelock"}) {
    EXPECT_NE(run.output.find(part), std::string::npos) << run.output;
  }
  EXPECT_FALSE(fs::exists(data)) << "nothing is written before the display is known";
}

TEST_F(RavelockWindow, ScreenshotWritesAPictureOfTheGame) {
  ASSERT_TRUE(UseVirtualDisplay().Ok());
  const fs::path shot = dir_ / "out.png";
  const ProgramRun run =
      RunRavelock({"--screenshot", shot.string(), "--frames", "5", "--data-dir", (dir_ / "data").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
  EXPECT_EQ(w, WindowDef{}.width);
  EXPECT_EQ(h, WindowDef{}.height);
  std::set<int> colours;
  for (int i = 0; i < w * h; ++i)
    colours.insert((pixels[3 * i] >> 4) << 8 | (pixels[3 * i + 1] >> 4) << 4 | (pixels[3 * i + 2] >> 4));
  stbi_image_free(pixels);
  EXPECT_GE(colours.size(), 30u);
}

TEST_F(RavelockWindow, HeadlessRunsCiAndNoSoundOpenNoAudioDevice) {
  ASSERT_TRUE(UseVirtualDisplay().Ok());
  const std::string data = (dir_ / "data").string();
  const ProgramRun headless = RunRavelock({"--headless", "--frames", "3", "--data-dir", data}, {"CI"});
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  EXPECT_EQ(headless.output.find("sound:"), std::string::npos) << headless.output;
  const ProgramRun quiet = RunRavelock({"--no-sound", "--frames", "3", "--data-dir", data}, {"CI"});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_NE(quiet.output.find("sound: off (--no-sound)"), std::string::npos) << quiet.output;
  ::setenv("CI", "true", 1);
  const ProgramRun ci = RunRavelock({"--frames", "3", "--data-dir", data});
  ::unsetenv("CI");
  ASSERT_EQ(ci.exitCode, 0) << ci.output;
  EXPECT_NE(ci.output.find("sound: off (CI)"), std::string::npos) << ci.output;
  EXPECT_EQ(ci.output.find("ALSA"), std::string::npos) << ci.output;
}

TEST_F(RavelockWindow, AScreenshotThatCannotBeWrittenIsAnError) {
  ASSERT_TRUE(UseVirtualDisplay().Ok());
  const ProgramRun run = RunRavelock({"--screenshot", (dir_ / "missing" / "out.png").string(), "--frames", "1",
                                      "--data-dir", (dir_ / "data").string()});
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("screenshot"), std::string::npos) << run.output;
}

TEST(WindowCheckDisplay, NoDisplayVariablesMeansNoDisplay) {
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? v : "", v != nullptr});
    unsetenv(name);
  }
  const Status s = Window::CheckDisplay();
  WindowFailure failure = WindowFailure::None;
  const auto w = Window::Open({}, &failure);
  for (const Saved& v : saved) {
    if (v.set) setenv(v.name, v.value.c_str(), 1);
  }
  EXPECT_FALSE(s.Ok());
  EXPECT_NE(s.ErrorMessage().find("DISPLAY"), std::string::npos);
  EXPECT_FALSE(w.Ok());
  EXPECT_EQ(failure, WindowFailure::NoDisplay);
}

}  // namespace
}  // namespace engine

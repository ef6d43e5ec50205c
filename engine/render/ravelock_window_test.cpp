// The ravelock program in its window mode, run as a user would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

std::string BuiltProgram(const std::string& relative) { return std::string(RAVELOCK_BINARY_DIR) + "/" + relative; }

/// Runs a program (a path, or a name looked up on PATH) with the current environment less `unset`,
/// plus `set` ("NAME=value"); output is collected.
ProgramRun RunTool(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool drop = false;
    for (const std::string& name : unset) drop = drop || entry.rfind(name + "=", 0) == 0;
    if (!drop) env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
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
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  ProgramRun run;
  if (rc != 0) {
    close(fds[0]);
    run.output = "cannot start " + program + ": " + std::strerror(rc);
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

ProgramRun RunRavelock(const std::vector<std::string>& args, const std::vector<std::string>& unset = {},
                       const std::vector<std::string>& set = {}) {
  return RunTool(BuiltProgram("app/ravelock/ravelock"), args, unset, set);
}

/// Leaves in `data` the tutorial stored as done, as a player who finished it would: the program
/// plays it headless in `scratch` and only its stored flag is copied over.
void StoreTutorialDone(const fs::path& scratch, const fs::path& data) {
  const ProgramRun played =
      RunRavelock({"--headless", "--autoplay", "--seconds", "20", "--seed", "1", "--data-dir", scratch.string()});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  ASSERT_NE(played.output.find("tutorial done at"), std::string::npos) << played.output;
  fs::create_directories(data / "Cref");
  fs::copy_file(scratch / "Cref" / "tutorial.sav", data / "Cref" / "tutorial.sav",
                fs::copy_options::overwrite_existing);
}

/// The game running in its window while a test drives it with xdotool; its output goes to a file.
class RunningGame {
 public:
  RunningGame(const fs::path& data, const fs::path& log) : log_(log) {
    const std::string program = BuiltProgram("app/ravelock/ravelock");
    // Consent answered up front, so the pointer reaches the board rather than the consent dialog.
    std::vector<std::string> all{program,       "--scene", "game",      "--data-dir", data.string(),
                                 "--log-level", "debug",   "--consent", "accept"};
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  std::string Output() const {
    std::ifstream in(log_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// Where each board point shows in the window, once the game has said so (it does at debug level).
  std::map<int, std::pair<int, int>> WaitForPointSpots() const {
    const std::regex spot("board: point (\\d+) shows at (-?\\d+),(-?\\d+)");
    for (int tries = 0; tries < 300; ++tries) {
      const std::string out = Output();
      std::map<int, std::pair<int, int>> spots;
      for (auto it = std::sregex_iterator(out.begin(), out.end(), spot); it != std::sregex_iterator(); ++it)
        spots[std::stoi((*it)[1])] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
      if (!spots.empty()) return spots;
      usleep(50'000);  // a real process on real time
    }
    return {};
  }
  /// The exit code once the game has ended by itself, or -1 when it is still running after 20 s.
  int WaitForExit() {
    for (int tries = 0; tries < 400 && pid_ > 0; ++tries) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(50'000);
    }
    return -1;
  }

 private:
  fs::path log_;
  pid_t pid_ = -1;
};

/// The ids of the board points the board save lists with a gear on them.
std::set<int> SavedFullPoints(const fs::path& data) {
  const ProgramRun dump =
      RunTool(BuiltProgram("app/ravelock_save/ravelock-save"), {(data / "MainSaveLoad.dat").string(), "--json"});
  std::set<int> full;
  const std::regex record("\"isFull\": (true|false)[\\s\\S]*?\"ID\": (\\d+)");
  for (auto it = std::sregex_iterator(dump.output.begin(), dump.output.end(), record); it != std::sregex_iterator();
       ++it) {
    if ((*it)[1] == "true") full.insert(std::stoi((*it)[2]));
  }
  return full;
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

// A display number no X server listens on.
std::string MissingDisplay() {
  for (int n = 900;; ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
  }
}

TEST_F(RavelockWindow, WithoutADisplayItSaysWhyInOneLineExitsTwoAndWritesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> set;
    const char* reason;
  };
  const Case cases[] = {
      {"no display variables", {}, "not set"},
      // SDL would fall back to its offscreen driver and the game would run on unseen.
      {"a display that does not exist", {"DISPLAY=" + MissingDisplay()}, "x11 not available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    const ProgramRun run =
        RunRavelock({"--data-dir", data.string()}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, c.set);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "more than one line:\n" << run.output;
    for (const char* part : {"no display", c.reason, "--headless", "xvfb-run -a ravelock"}) {
      EXPECT_NE(run.output.find(part), std::string::npos) << run.output;
    }
    EXPECT_TRUE(fs::is_empty(data)) << "nothing is written before the display is known";
    fs::remove_all(data);
  }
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

// Played as a person plays in a window: a mouse drag from the table to the top edge of a free
// point puts the gear on that point (not on the one 25 pixels higher), and a gear held while the
// window goes is back on its point in the save, whichever way the window went.
TEST_F(RavelockWindow, AMouseDropLandsUnderThePointerAndEveryCloseEndsAsAQuit) {
  ASSERT_TRUE(UseVirtualDisplay().Ok());
  if (RunTool("xdotool", {"version"}).exitCode != 0) {
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "xdotool is missing on CI";
    GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh --test); this test drives the window with it";
  }
  struct Case {
    const char* name;
    std::vector<std::string> close;  // xdotool's arguments after the window id
  };
  const Case cases[] = {{"closed from outside", {"windowclose"}}, {"Ctrl+Q", {"windowfocus", "--sync"}}};
  // Points 13 and 18 stand in the open core beside the main gear, one above the other.
  constexpr int kTable = 100, kTarget = 13, kAbove = 18;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / "data";
    fs::remove_all(data);
    fs::remove_all(dir_ / "tutorial");
    // Past the tutorial, which lets only its own gears and points be used.
    StoreTutorialDone(dir_ / "tutorial", data);
    RunningGame game(data, dir_ / "game.log");
    const auto spots = game.WaitForPointSpots();
    ASSERT_TRUE(spots.count(kTable) && spots.count(kTarget) && spots.count(kAbove)) << game.Output();
    const ProgramRun found = RunTool("xdotool", {"search", "--sync", "--name", "^Ravelock$"});
    ASSERT_EQ(found.exitCode, 0) << found.output;
    const std::string window = found.output.substr(0, found.output.find('\n'));
    auto at = [&](int id, int dy = 0) {
      return std::vector<std::string>{std::to_string(spots.at(id).first), std::to_string(spots.at(id).second + dy)};
    };
    // The drop aims 40 % of the way to the point above: still on the target, but a gear floating
    // 25 pixels higher would hang nearer the point above.
    // Pointer positions are the window's own.
    std::vector<std::string> drag{"mousemove", "--window", window, "--sync"};
    for (const std::string& v : at(kTable)) drag.push_back(v);
    drag.insert(drag.end(), {"mousedown", "1", "sleep", "0.3"});
    const auto [fx, fy] = spots.at(kTable);
    const auto [tx, ty] = spots.at(kTarget);
    const int lift = (ty - spots.at(kAbove).second) * 2 / 5;
    for (int i = 1; i <= 8; ++i) {
      drag.insert(drag.end(), {"mousemove", "--window", window, std::to_string(fx + (tx - fx) * i / 8),
                               std::to_string(fy + (ty - lift - fy) * i / 8), "sleep", "0.05"});
    }
    drag.insert(drag.end(), {"sleep", "0.3", "mouseup", "1", "sleep", "1.5"});
    // Then the gear is lifted off its new point and held away from it while the window goes.
    drag.insert(drag.end(), {"mousemove", "--window", window});
    for (const std::string& v : at(kTarget)) drag.push_back(v);
    drag.insert(drag.end(), {"mousedown", "1", "sleep", "0.5", "mousemove", "--window", window});
    for (const std::string& v : at(kTarget, 90)) drag.push_back(v);
    drag.insert(drag.end(), {"sleep", "0.5"});
    const ProgramRun played = RunTool("xdotool", drag);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::vector<std::string> close = c.close;
    close.push_back(window);
    if (std::string(c.name) == "Ctrl+Q") close.insert(close.end(), {"key", "ctrl+q"});
    const ProgramRun closed = RunTool("xdotool", close);
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
    EXPECT_EQ(game.Output().find("X Error"), std::string::npos) << game.Output();
    const std::set<int> full = SavedFullPoints(data);
    std::string listed;
    for (int id : full) listed += " " + std::to_string(id);
    EXPECT_TRUE(full.count(kTarget)) << "the held gear is back on the point it was dropped on; full:" << listed << "\n"
                                     << game.Output();
    EXPECT_FALSE(full.count(kAbove)) << "the drop went to the point above the pointer";
  }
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

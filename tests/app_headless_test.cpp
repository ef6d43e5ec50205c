// The ravelock program, run as a user would run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramPath;
using test_support::RunProgram;

// Gives each test an empty folder of its own and removes it afterwards, whether the test passed or
// failed.
class AppHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, and the test's name keeps
    // the tests of one process apart.
    dir_ = fs::temp_directory_path() / ("ravelock-app-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that was cut short may have left a folder of the same name
    // behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(AppHeadless, RunsFramesAndExitsZero) {
  auto r = RunProgram(ProgramPath("app/ravelock/ravelock"),
                      {"--headless", "--frames", "120", "--data-dir", (dir_ / "data").string(), "--seed", "7"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(AppHeadless, HelpVersionAndBadFlags) {
  const std::string app = ProgramPath("app/ravelock/ravelock");
  auto help = RunProgram(app, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  auto version = RunProgram(app, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.output.find("ravelock "), std::string::npos);
  struct Bad {
    std::vector<std::string> args;
    // A piece of text the output must contain, not the whole message.
    const char* reason;
  };
  const Bad cases[] = {
      {{"--frames", "many"}, "whole number"},
      {{"--frames", "1.5"}, "whole number"},
      {{"--seed", "-3"}, "whole number"},
      {{"--no-such-flag"}, "--no-such-flag"},
      {{"--log-level", "loud"}, "loud"},
      // Game seconds make sense only where time is virtual; a window runs on real time.
      {{"--seconds", "30"}, "--seconds needs --headless"},
  };
  for (const Bad& c : cases) {
    // These runs do not pass --headless, so a flag wrongly accepted could lead on to opening a
    // window; with both display variables empty there is no display to open it on.
    auto r = RunProgram(app, c.args, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
  }
}

TEST_F(AppHeadless, MissingOrMalformedContentNamesTheFileAndFails) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;  // nullptr: leave the file out
    const char* expected;
  };
  // The cases go from the file to its meaning: no file, JSON cut off after a comma, a string where
  // a number belongs, and well-formed data that breaks a rule. In the last one both areas list
  // point 1; areas count from 0, so the second is reported as area 1.
  const Case cases[] = {
      {"missing", "engine.json", nullptr, "engine.json"},
      {"malformed", "engine.json", "{\"targetFrameRate\": 60,", "engine.json"},
      {"wrong type", "engine.json", R"({"targetFrameRate": "fast", "fixedDeltaTime": 0.02, "maximumDeltaTime": 0.3})",
       "targetFrameRate"},
      {"a point under two areas", "board.json",
       R"({"points": [{"id": 0, "type": "main", "at": [0, 0]}, {"id": 1, "at": [2, 0]}],
           "areas": [{"price": 5, "points": [1]}, {"price": 9, "points": [1]}]})",
       "board.json: area 1 covers point 1, which area 0 covers already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path content = dir_ / c.name;
    fs::create_directories(content);
    // Starts from a full copy of the real content, so the one file changed below is the only
    // difference and the failure can be put down to it.
    for (const auto& entry : fs::directory_iterator(RAVELOCK_CONTENT_DIR)) {
      fs::copy(entry.path(), content / entry.path().filename(), fs::copy_options::recursive);
    }
    // Removed in each case; a null text then leaves it missing, any other text takes its place.
    fs::remove(content / c.file);
    if (c.text) std::ofstream(content / c.file) << c.text;
    auto r = RunProgram(
        ProgramPath("app/ravelock/ravelock"),
        {"--headless", "--frames", "1", "--content-dir", content.string(), "--data-dir", (dir_ / "data").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    // The C++ runtime prints "terminate called" when an exception goes uncaught, so this tells a
    // reported error from a crash that happens to name the file.
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
  }
}

TEST_F(AppHeadless, TheLogoShowsForThreeSecondsThenTheGame) {
  const std::string app = ProgramPath("app/ravelock/ravelock");
  // 60 frames a second: the logo's 3 s end after frame 180.
  for (const auto& [frames, game] : {std::pair{"175", false}, std::pair{"185", true}}) {
    SCOPED_TRACE(frames);
    // The two runs fall on either side of the change: 175 frames are about 2.92 s and 185 about
    // 3.08 s. Each has its own data folder, so a save made by one cannot be found by the other.
    auto r = RunProgram(app, {"--headless", "--frames", frames, "--data-dir", (dir_ / frames).string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene: Logo (build index 0)"), std::string::npos) << r.output;
    // For the short run this demands that the Game line is absent, not merely that the Logo line
    // is there.
    EXPECT_EQ(r.output.find("scene: Game (build index 1)") != std::string::npos, game) << r.output;
    EXPECT_EQ(fs::exists(dir_ / frames / "MainSaveLoad.dat"), game) << "the board exists only in the game";
  }
}

TEST_F(AppHeadless, TheSceneFlagStartsThereAndTheDebugScenesNeedTheDebugTools) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* said;
  };
  // "Game" fails because scene names are matched with their case, and "menu" fails even with
  // --debug, so an unknown name is refused whether or not the tools are on.
  const Case cases[] = {
      {{"--scene", "logo"}, 0, "scene: Logo (build index 0)"},
      {{"--scene", "game"}, 0, "scene: Game (build index 1)"},
      {{"--scene", "samples", "--debug"}, 0, "scene: Samples (build index 2)"},
      {{"--scene", "adtest", "--debug"}, 0, "scene: AdTest (build index 3)"},
      {{"--scene", "samples"}, 2, "--scene samples needs the debug tools"},
      {{"--scene", "adtest"}, 2, "--scene adtest needs the debug tools"},
      {{"--scene", "Game"}, 2, "there is no scene \"Game\""},
      {{"--scene", "menu", "--debug"}, 2, "there is no scene \"menu\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Relies on each case giving --scene first, which puts the scene's name at index 1.
    SCOPED_TRACE(c.args[1]);
    // The counter gives each case a fresh data folder, so no case starts from the save of another.
    std::vector<std::string> args{"--headless", "--frames", "3", "--data-dir", (dir_ / std::to_string(n++)).string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = RunProgram(ProgramPath("app/ravelock/ravelock"), args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

TEST_F(AppHeadless, TheContentCanTurnTheDebugToolsOn) {
  struct Case {
    const char* setting;
    int exitCode;
    const char* said;
  };
  // The inner quotes make the last setting a JSON string: valid JSON, but of the wrong type, so it
  // must be refused and not read as true or false.
  const Case cases[] = {
      {"true", 0, "scene: Samples (build index 2)"},
      {"false", 2, "needs the debug tools"},
      {"\"yes\"", 2, "game.json: \"debugTools\" must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const fs::path content = dir_ / (std::string("content-") + c.setting);
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(RAVELOCK_CONTENT_DIR))
      fs::copy(entry.path(), content / entry.path().filename(), fs::copy_options::recursive);
    std::string game = test_support::ReadText(content / "game.json");
    // Inserts the setting right after the opening brace, so the rest of the file stays as it is.
    // The comma at the end needs another member to follow; in an object that was empty it would
    // make the JSON malformed.
    game.insert(game.find('{') + 1, std::string("\n  \"debugTools\": ") + c.setting + ",");
    // A copy can keep the permissions of its source, and a read-only file could not be opened for
    // writing, so the copy is removed and a new file made.
    fs::remove(content / "game.json");
    std::ofstream(content / "game.json") << game;
    // No --debug is passed, so whether the samples scene opens depends on the content's setting.
    auto r = RunProgram(ProgramPath("app/ravelock/ravelock"),
                        {"--headless", "--frames", "3", "--scene", "samples", "--content-dir", content.string(),
                         "--data-dir", (dir_ / "data").string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

}  // namespace

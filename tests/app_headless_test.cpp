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

class AppHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ravelock-app-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    for (const auto& entry : fs::directory_iterator(RAVELOCK_CONTENT_DIR)) {
      fs::copy(entry.path(), content / entry.path().filename(), fs::copy_options::recursive);
    }
    fs::remove(content / c.file);
    if (c.text) std::ofstream(content / c.file) << c.text;
    auto r = RunProgram(
        ProgramPath("app/ravelock/ravelock"),
        {"--headless", "--frames", "1", "--content-dir", content.string(), "--data-dir", (dir_ / "data").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
  }
}

}  // namespace

// The services' start-up and the consent dialog in the ravelock program: the bot answers the
// dialog from a fresh folder, the answer holds over a restart, a damaged preferences file is set
// aside and the dialog asks again, and no service key appears in anything the run writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramPath;
using test_support::RunProgram;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The shipped content with the services logging at info level, so the start banner shows.
fs::path InfoContent(const engine::ScratchFolder& folder) {
  const fs::path content = folder / "content";
  fs::copy(RAVELOCK_CONTENT_DIR, content, fs::copy_options::recursive);
  nlohmann::json settings = nlohmann::json::parse(std::ifstream(content / "PlenaraSettings.json"));
  settings["logLevel"] = "Info";
  std::ofstream(content / "PlenaraSettings.json") << settings.dump(1);
  return content;
}

std::vector<std::string> Args(const fs::path& content, const fs::path& data, std::vector<std::string> more) {
  std::vector<std::string> args = {"--content-dir", content.string(), "--data-dir", data.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Seed 5's bot refuses, seed 1's accepts.
TEST(ConsentProgram, TheBotAnswersTheDialogFromAFreshFolderAndTheServicesStartOnce) {
  engine::ScratchFolder folder;
  const fs::path content = InfoContent(folder);
  const fs::path data = folder / "data";
  // One key from the environment, the others from the keys file: none may show anywhere.
  const std::string envApiKey = "qwertyuio_0badc0de";
  auto r = RunProgram(ProgramPath("app/ravelock/ravelock"),
                      Args(content, data, {"--headless", "--autoplay", "--seconds", "30", "--seed", "1"}),
                      {"RAVELOCK_CONTENT=" + content.string(), "PLENARA_ATTRIBUTION_API_KEY=" + envApiKey});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "consent dialog opened"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "autoplay: consent dialog answered with ConsentAcceptButton"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "================== Plenara 3.1.1 =================="), 1) << r.output;
  const auto prefs = nlohmann::json::parse(std::ifstream(data / "preferences.json"));
  EXPECT_EQ(prefs["IABTCF_gdprApplies"], 1);
  EXPECT_EQ(prefs["IABTCF_PurposeConsents"], "11111111111");
  EXPECT_EQ(Count(Read(data / "sdk/attribution.jsonl"), R"({"event":"init","result":"ok"})"), 1);
  EXPECT_EQ(Count(Read(data / "sdk/social.jsonl"), R"({"event":"activate","initialized":true})"), 1);

  std::vector<std::string> keys = {envApiKey};
  const nlohmann::json keysFile = nlohmann::json::parse(std::ifstream(content / "keys.json"));
  for (const auto& [name, value] : keysFile.items()) keys.push_back(value.get<std::string>());
  std::vector<std::pair<std::string, std::string>> outputs = {{"stdout and stderr", r.output}};
  for (const auto& entry : fs::recursive_directory_iterator(data))
    if (entry.is_regular_file()) outputs.push_back({entry.path().string(), Read(entry.path())});
  for (const std::string& key : keys) {
    for (const auto& [where, text] : outputs)
      EXPECT_EQ(text.find(key), std::string::npos) << "a key shows in " << where;
  }
}

TEST(ConsentProgram, ADamagedPreferencesFileIsSetAsideAndTheDialogAsksAgain) {
  engine::ScratchFolder folder;
  const fs::path data = folder / "data";
  fs::create_directories(data);
  std::ofstream(data / "preferences.json") << "{\"IABTCF_gdprApplies\": 1, \"IABTCF_TCString\": ";
  auto r = RunProgram(ProgramPath("app/ravelock/ravelock"),
                      Args(RAVELOCK_CONTENT_DIR, data, {"--headless", "--frames", "5"}));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(data / "preferences.json.bad"));
  EXPECT_NE(r.output.find("preferences damaged"), std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, "consent dialog opened"), 1) << r.output;
}

// In a window the bot refuses with the pointer; the next start shows no dialog, and the SDKs
// are told there is no consent.
TEST(ConsentProgram, InAWindowARefusalByPointerHoldsOverARestart) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  engine::ScratchFolder folder;
  const fs::path data = folder / "data";
  auto first = RunProgram("/usr/bin/xvfb-run", {"-a", ProgramPath("app/ravelock/ravelock"), "--autoplay", "--frames",
                                                "200", "--seed", "5", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("autoplay: consent dialog answered with ConsentRefuseButton"), std::string::npos)
      << first.output;
  EXPECT_NE(first.output.find("consent refused"), std::string::npos) << first.output;
  const auto prefs = nlohmann::json::parse(std::ifstream(data / "preferences.json"));
  EXPECT_EQ(prefs["IABTCF_PurposeConsents"], "00000000000");

  fs::remove_all(data / "sdk");
  auto second = RunProgram("/usr/bin/xvfb-run", {"-a", ProgramPath("app/ravelock/ravelock"), "--frames", "200",
                                                 "--data-dir", data.string()});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("consent dialog opened"), std::string::npos) << second.output;
  const std::string social = Read(data / "sdk/social.jsonl");
  EXPECT_NE(social.find(R"({"country":0,"event":"data-processing-options","options":["LDU"],"state":0})"),
            std::string::npos)
      << social;
  EXPECT_EQ(social.find(R"("options":[])"), std::string::npos) << social;
}

// A person's click: the X pointer presses Refuse in the game's window (540 x 960, the dialog's
// card centred, Refuse to the right of its button row).
TEST(ConsentProgram, AnXPointerClickOnRefuseWritesTheRecord) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  engine::ScratchFolder folder;
  const fs::path data = folder / "data";
  const std::string script =
      "\"$0\" --frames 480 --data-dir \"$1\" & game=$!; "
      "w=$(xdotool search --sync --name '^Ravelock$' | head -n 1); sleep 2; "
      "xdotool mousemove --window \"$w\" --sync 370 630 mousedown 1 sleep 0.2 mouseup 1; "
      "wait $game";
  auto r =
      RunProgram("/usr/bin/xvfb-run", {"-a", "sh", "-c", script, ProgramPath("app/ravelock/ravelock"), data.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("consent dialog opened"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("consent refused"), std::string::npos) << r.output;
  const auto prefs = nlohmann::json::parse(std::ifstream(data / "preferences.json"));
  EXPECT_EQ(prefs["IABTCF_gdprApplies"], 1);
  EXPECT_EQ(prefs["IABTCF_PurposeConsents"], "00000000000");
}

}  // namespace

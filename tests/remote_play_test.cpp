// The game with the local remote-table server, as a player would run them side by side: a long
// autoplay against a slow and failing server ends normally, and kept tables change what a level
// start earns only with --apply-remote-tables, and only when they passed their checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/scratch_folder.h"
#include "tests/support/remote_server_process.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

using ServerProcess = test_support::RemoteServerProcess;

class RemotePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tables);
    for (const auto& e : fs::directory_iterator(fs::path(RAVELOCK_CONTENT_DIR) / "remote"))
      fs::copy_file(e.path(), tables / e.path().filename());
    if (!fs::exists(tables / "IS_Interval.json")) std::ofstream(tables / "IS_Interval.json") << "{\"interval\":30}";
  }
  test_support::ProgramResult Game(const fs::path& data, const std::string& seconds, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--seconds",  seconds,
                                     "--seed",     "2",          "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return test_support::RunProgram(test_support::ProgramPath("app/ravelock/ravelock"), args);
  }
  static std::string Money(const std::string& output) {
    std::smatch m;
    std::regex_search(output, m, std::regex("autoplay: [0-9]+ s, money ([0-9.e+]+)"));
    return m.size() > 1 ? std::string(m[1]) : "";
  }
  /// What a level start earns in 120 s with only `cache` in a fresh data folder.
  std::string EarnedWith(const fs::path& cache, const std::string& url, bool apply) {
    engine::ScratchFolder data;
    if (!cache.empty()) fs::copy_file(cache, data / "Remote.dat");
    std::vector<std::string> more = {"--remote-config-url", url};
    if (apply) more.push_back("--apply-remote-tables");
    test_support::ProgramResult r = Game(data.Path(), "120", more);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Money(r.output);
  }
  /// Serves the tables as they are now for a short run; returns the Remote.dat it kept.
  fs::path KeepTables(const std::string& name) {
    ServerProcess server({"--root", tables.string()}, work / (name + ".log"));
    EXPECT_FALSE(server.Url().empty()) << server.Output();
    const fs::path data = work / name;
    test_support::ProgramResult r = Game(data, "3", {"--remote-config-url", server.Url()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    lastUrl = server.Url();
    return data / "Remote.dat";
  }

  engine::ScratchFolder work;
  fs::path tables = work / "tables";
  std::string lastUrl;
};

TEST_F(RemotePlayTest, ALongAutoplayAgainstASlowFailingServerEndsNormally) {
  ServerProcess server({"--root", tables.string(), "--latency-ms", "5:60", "--fail-rate", "0.2", "--seed", "4"},
                       work / "server.log");
  ASSERT_FALSE(server.Url().empty()) << server.Output();
  test_support::ProgramResult r = Game(work / "data", "600", {"--remote-config-url", server.Url()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay: 600 s"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("remote tables (collection 1)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(HTTP 503)"), std::string::npos) << "a fifth of the answers fail";
  EXPECT_TRUE(fs::exists(work / "data" / "Remote.dat"));
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_GE(test_support::CountOf(server.Output(), "GET /RemoteConfigs/Ravelock/"), 42) << server.Output();
}

TEST_F(RemotePlayTest, KeptTablesChangeTheNextStartOnlyWhenAppliedAndOnlyWhenGood) {
  std::ofstream(tables / "GearPart0.json", std::ios::trunc) << R"({"moneyGainAmount": 5000, "IncomeAdditive": 500})";
  const fs::path raised = KeepTables("raised");
  ASSERT_TRUE(fs::exists(raised));
  std::ofstream(tables / "GearPart0.json", std::ios::trunc) << R"({"moneyGainAmount": -5000, "IncomeAdditive": 500})";
  const fs::path refused = KeepTables("refused");
  ASSERT_TRUE(fs::exists(refused));
  // The server is stopped: these starts play on what was kept.
  const std::string authored = EarnedWith({}, lastUrl, false);
  ASSERT_FALSE(authored.empty());
  EXPECT_EQ(EarnedWith(raised, lastUrl, false), authored) << "kept tables are not applied by default";
  const std::string applied = EarnedWith(raised, lastUrl, true);
  ASSERT_FALSE(applied.empty());
  EXPECT_GT(std::stod(applied), 10 * std::stod(authored) + 1000);
  EXPECT_EQ(EarnedWith(refused, lastUrl, true), authored) << "a refused answer is never kept, so never applied";
}

TEST_F(RemotePlayTest, TheServerRefusesUnsafeNamesAndBadFlags) {
  ServerProcess server({"--root", tables.string(), "--status", "GearPart3.json=500", "--hang", "GearPart4.json"},
                       work / "server.log");
  ASSERT_FALSE(server.Url().empty()) << server.Output();
  const std::string base = server.Url().substr(0, server.Url().size() - std::string("/RemoteConfigs/").size());
  auto status = [&](const std::string& path) {
    test_support::ProgramResult r = test_support::RunProgram(
        "/usr/bin/curl",
        {"-s", "-o", "/dev/null", "-w", "%{http_code}", "--path-as-is", "--max-time", "2", base + path});
    return r.output;
  };
  EXPECT_EQ(status("/RemoteConfigs/Ravelock/GearPart0.json"), "200");
  EXPECT_EQ(status("/RemoteConfigs/Ravelock/GearPart3.json"), "500");
  EXPECT_EQ(status("/RemoteConfigs/Ravelock/GearPart4.json"), "000") << "hangs past the client's time-out";
  for (const char* bad :
       {"/RemoteConfigs/Ravelock/../game.json", "/RemoteConfigs/Ravelock/.hidden", "/RemoteConfigs/Ravelock/",
        "/RemoteConfigs/Ravelock/a%2F..%2Fb", "/RemoteConfigs/", "/RemoteConfigs/Ravelock/Missing.json", "/etc/passwd"})
    EXPECT_EQ(status(bad), "404") << bad;
  EXPECT_EQ(server.Stop(), 0);

  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"--fail-rate", "2"},
                                                                             {"--latency-ms", "9:3"},
                                                                             {"--status", "GearPart0.json=abc"},
                                                                             {"--huge", "../x=10"},
                                                                             {"--root", (work / "nowhere").string()}}) {
    test_support::ProgramResult r =
        test_support::RunProgram(test_support::ProgramPath("app/ravelock_remote_server/ravelock-remote-server"), args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.output;
  }
  fs::remove(tables / "AdsPeriod.json");
  ServerProcess missing({"--root", tables.string()}, work / "missing.log");
  EXPECT_NE(missing.Output().find("missing in"), std::string::npos) << missing.Output();
  EXPECT_NE(missing.Output().find("AdsPeriod.json"), std::string::npos);
}

TEST_F(RemotePlayTest, AddressSettingsAreCheckedWhereTheyAreGiven) {
  engine::ScratchFolder data;
  const std::string app = test_support::ProgramPath("app/ravelock/ravelock");
  for (const char* bad : {"http://example.com/RemoteConfigs/", "https://example.com/Configs/",
                          "ftp://127.0.0.1/RemoteConfigs/", "https://user:secret@example.com/RemoteConfigs/"}) {
    test_support::ProgramResult r = test_support::RunProgram(
        app, {"--headless", "--frames", "1", "--data-dir", data.Path().string(), "--remote-config-url", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
  }
  test_support::ProgramResult env =
      test_support::RunProgram(app, {"--headless", "--frames", "3", "--data-dir", data.Path().string()},
                               {"RAVELOCK_REMOTE_CONFIG_URL=http://example.com/RemoteConfigs/"});
  EXPECT_EQ(env.exitCode, 0) << env.output;
  EXPECT_NE(env.output.find("RAVELOCK_REMOTE_CONFIG_URL is ignored"), std::string::npos) << env.output;
  EXPECT_NE(env.output.find("no configuration address is set"), std::string::npos) << env.output;
  test_support::ProgramResult shipped = test_support::RunProgram(
      app, {"--headless", "--frames", "3", "--data-dir", data.Path().string()}, {"RAVELOCK_REMOTE_CONFIG_URL="});
  EXPECT_EQ(test_support::CountOf(shipped.output, "no configuration address is set"), 1) << shipped.output;
}

}  // namespace

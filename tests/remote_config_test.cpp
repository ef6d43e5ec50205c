// The remote-configuration client against a loopback server the test starts: which answers replace
// a key's text, what is logged and kept, and how focus starts collections. Real sockets, so frames
// are stepped until the answers are in (bounded by a deadline).
#include "remote/remote_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "engine/platform/test_http_server.h"
#include "engine/scene.h"
#include "game/game_content.h"
#include "game/remote_table_check.h"
#include "parts/gear_part_data.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using Pellion::RemoteConfig;

// Runs the real client against a loopback server and checks the text held for each key, the log,
// the saved container and the number of requests. The fixture serves the content's own tables; a
// test replaces single answers with Serve, creates the client with Start and steps frames until no
// request is open. RemoteConfig is read through static calls, so a test that needs several clients
// destroys one scene before it starts the next. Timing matters: the server's delays are chosen
// against the client's time-outs and the deadline for stepping.
std::string FileOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The served text of a table: the content's file (IS_Interval's own when the content lacks it).
std::string AuthoredText(const std::string& path) {
  // A path without a slash is taken whole, since npos + 1 wraps round to 0 in FileOf.
  std::string text = test_support::ReadText(fs::path(RAVELOCK_CONTENT_DIR) / "remote" / FileOf(path));
  if (text.empty() && FileOf(path) == "IS_Interval.json") return "{\"interval\":30}";
  return text;
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // The content must be loaded before Settings is called, because the table check is made from it.
  void SetUp() override {
    ASSERT_TRUE(server.Ok()) << server.Error();
    auto resources = engine::Resources::Find(RAVELOCK_CONTENT_DIR);
    ASSERT_TRUE(resources) << resources.ErrorMessage();
    auto loaded = GameContent::Load(*resources);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    content = std::move(*loaded);
    ServeAuthored();
  }
  void TearDown() override {
    // The client's scene goes before the server.
    scene.reset();
  }

  // Also used between cases: routing all paths again takes back the answer that the previous case
  // had replaced.
  void ServeAuthored() {
    for (const auto& [key, path] : RemoteConfig::dataPaths)
      server.Route("/RemoteConfigs/" + path, engine::TestRoute::Answer(AuthoredText(path)));
  }
  void Serve(const std::string& key, engine::TestRoute route) { server.Route(PathOf(key), std::move(route)); }
  static std::string PathOf(const std::string& key) {
    for (const auto& [k, path] : RemoteConfig::dataPaths)
      if (k == key) return "/RemoteConfigs/" + path;
    return {};
  }
  // The hits add up over the life of the server, so later expectations include the earlier
  // collections.
  int AllHits() const {
    int n = 0;
    for (const auto& [key, path] : RemoteConfig::dataPaths) n += server.Hits("/RemoteConfigs/" + path);
    return n;
  }

  // The total time-out of 6 s lies below both the ten seconds of StepUntil and the 15 s delays of
  // the hanging routes, so a hang ends by the client's own time-out while frames are still being
  // stepped.
  Pellion::RemoteConfigSettings Settings() {
    Pellion::RemoteConfigSettings s;
    s.address = server.Url("/RemoteConfigs/");
    s.dataFolder = dir.Path();
    s.check = RemoteTableCheckFor(*content);
    s.request.connectTimeoutMs = 4000;
    s.request.totalTimeoutMs = 6000;
    return s;
  }
  // The returned reference is good only while this scene lives. EXPECT stands in for ASSERT
  // because the function returns a value.
  RemoteConfig& Start(Pellion::RemoteConfigSettings s) {
    scene = std::make_unique<engine::Scene>();
    RemoteConfig* config = RemoteConfig::Create(*scene, std::move(s));
    EXPECT_NE(config, nullptr);
    return *config;
  }
  /// Steps frames until `done` or ten seconds have passed; returns the frames stepped.
  int StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      scene->Step(1);
      ++frames;
      // Lets other threads run between frames, since answers arrive in real time and not in frame
      // time.
      std::this_thread::yield();
    }
    // The condition is asked once more, so one that came true in the last step still counts.
    EXPECT_TRUE(done()) << "not done after " << frames << " frames";
    return frames;
  }
  // Returns 0 at once when no request is open, as with a client that is offline or has no address.
  int Settle(RemoteConfig& config) {
    return StepUntil([&] { return config.RequestsInFlight() == 0; });
  }

  engine::TestHttpServer server;
  engine::ScratchFolder dir;
  std::unique_ptr<GameContent> content;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(RemoteConfigTest, EachAnswerReplacesItsKeyOnlyWhenGoodAndTheOther41AreUnaffected) {
  const std::string valid = R"({"moneyGainAmount": 5, "IncomeAdditive": 0.5})";
  struct Case {
    const char* name;
    std::string key;
    engine::TestRoute route;
    bool replaced;
    std::string reason;  // in the collection's line, after the key
  };
  // Each row spoils one key in one way. The huge body is 300 * 1024 + 2 = 307202 bytes, over the
  // limit of 262144, and the hanging one is held for 15 s against a time-out of 6 s.
  const std::vector<Case> cases = {
      {"200 valid", "GearPart0", engine::TestRoute::Answer(valid), true, ""},
      {"404", "GearPart2", engine::TestRoute::Answer("no", 404), false, "GearPart2 (HTTP 404)"},
      {"500", "GearTable3", engine::TestRoute::Answer("oops", 500), false, "GearTable3 (HTTP 500)"},
      {"503", "Upgrade_Income", engine::TestRoute::Answer("busy", 503), false, "Upgrade_Income (HTTP 503)"},
      {"cut-short JSON", "GearTable1", engine::TestRoute::Answer(R"({"spawnList": [{"partsToSpawn": [0,)"), false,
       "GearTable1 (refused: GearTable1: parse error"},
      {"a missing part level", "GearTable2", engine::TestRoute::Answer(R"({"spawnList": [{"partsToSpawn": [0, 12]}]})"),
       false, "part level 12 does not exist"},
      {"negative money", "GearPart1", engine::TestRoute::Answer(R"({"moneyGainAmount": -5})"), false,
       "GearPart1 (refused: GearPart1: \"moneyGainAmount\" must be a finite number of 0 or more)"},
      {"HTML with 200", "Economy",
       engine::TestRoute::Answer("<html><body>Sign in to the portal</body></html>").ContentType("text/html"), false,
       "Economy (refused: Economy: parse error"},
      {"huge", "Upgrade_Add", engine::TestRoute::Answer(std::string(300u << 10, ' ') + "{}"), false,
       "Upgrade_Add (larger than 262144 bytes)"},
      {"hang past the time-out", "IS_Interval", engine::TestRoute::Answer("{\"interval\":5}").Delay(15000), false,
       "IS_Interval (timed out)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServeAuthored();
    Serve(c.key, c.route);
    // What the cache held before: the authored text.
    Pellion::RemoteConfigContainer kept;
    kept.SetRemoteData(c.key, AuthoredText(PathOf(c.key)));
    // Only the tested key is on disk beforehand; the other 41 can get their text from the server
    // alone, so their check below also shows that they were collected.
    ASSERT_TRUE(kept.Save(dir.Path()));

    engine::LogCapture log;
    RemoteConfig& config = Start(Settings());
    int events = 0;
    // Subscribed before the first frame is stepped, so that the update is counted when the answer
    // is taken in.
    RemoteConfig::GetRemoteObject(c.key).SubscribeUpdated([&] { ++events; });
    const int frames = Settle(config);
    if (c.route.delayMs > 0) {
      // The request hangs for about six seconds; a client that blocked the frame while waiting
      // would give only a few frames.
      EXPECT_GT(frames, 50) << "frames kept coming while the request hung";
    }

    const std::string& text = RemoteConfig::GetRemoteObject(c.key).data();
    // A good answer is held exactly as served; after a bad one the text from disk stays, and the
    // event count below must then be 0.
    EXPECT_EQ(text, c.replaced ? c.route.body : AuthoredText(PathOf(c.key)));
    EXPECT_EQ(events, c.replaced ? 1 : 0);
    for (const auto& [key, path] : RemoteConfig::dataPaths) {
      if (key != c.key) {
        EXPECT_EQ(RemoteConfig::GetRemoteObject(key).data(), AuthoredText(path)) << key;
      }
    }
    EXPECT_EQ(log.Count("remote tables (collection 1)"), 1) << log.Text();
    if (!c.replaced) {
      EXPECT_TRUE(log.Contains("1 failed: ") && log.Contains(c.reason)) << log.Text();
    }
    EXPECT_FALSE(log.Contains("Sign in")) << "a body never reaches the log";
    // Settled with changed texts: kept on disk.
    EXPECT_FALSE(config.HasUnsavedText());
    EXPECT_EQ(Pellion::RemoteConfigContainer::Load(dir.Path()).GetObject(c.key).data(), text);
    scene.reset();
  }
}

TEST_F(RemoteConfigTest, ServerDownOfflineAndNoAddressLeaveEveryKeyAsItWas) {
  std::string downAddress;
  {
    // The server is gone at the end of this block, so its address is left with nothing listening.
    engine::TestHttpServer gone;
    downAddress = gone.Url("/RemoteConfigs/");
  }
  struct Case {
    const char* name;
    std::function<void(Pellion::RemoteConfigSettings&)> change;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"server down", [&](auto& s) { s.address = downAddress; }, "42 failed: Economy, AdsPeriod, GearPart0"},
      {"offline", [](auto& s) { s.offline = true; }, "(offline)"},
      {"no address", [](auto& s) { s.address.clear(); }, "no configuration address is set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    Pellion::RemoteConfigSettings s = Settings();
    c.change(s);
    RemoteConfig& config = Start(s);
    Settle(config);
    // Two more frames give a request or a save that starts late the chance to show.
    scene->Step(2);
    // Nothing was saved beforehand, so a key left as it was is an empty text.
    for (const auto& [key, path] : RemoteConfig::dataPaths) EXPECT_EQ(RemoteConfig::GetRemoteObject(key).data(), "");
    EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    EXPECT_FALSE(fs::exists(dir / "Remote.dat"));
    scene.reset();
  }
  // The offline case keeps the address of the running server, so a request sent in spite of the
  // setting would be counted here.
  EXPECT_EQ(AllHits(), 0);
}

TEST_F(RemoteConfigTest, OnlyARegainAfterALossCollectsAgain) {
  RemoteConfig& config = Start(Settings());
  Settle(config);
  EXPECT_EQ(AllHits(), 42);
  scene->SetFocus(true);  // the gain at launch
  scene->Step(2);
  EXPECT_EQ(config.RequestsInFlight(), 0u);
  // Two losses, each with a regain, make two collections of 42 requests, so 84 on top of the first
  // 42.
  for (int i = 0; i < 2; ++i) {
    scene->SetFocus(false);
    scene->SetFocus(true);
    Settle(config);
  }
  EXPECT_EQ(AllHits(), 42 + 84);
  // Still set after the last regain: gaining focus does not clear it.
  EXPECT_TRUE(config._lostFocus);
}

TEST_F(RemoteConfigTest, OverlappingCollectionsKeepEachKeysLastGoodAnswer) {
  const std::string slowGood = R"({"moneyGainAmount": 7})";
  Serve("GearPart0", engine::TestRoute::Answer(slowGood).Delay(400));
  RemoteConfig& config = Start(Settings());
  // The first request must have reached the server before the route changes, or it would get the
  // second answer.
  StepUntil([&] { return server.Hits(PathOf("GearPart0")) == 1; });
  // Answered without delay, so this refused page normally comes in while the good answer is still
  // held for its 400 ms.
  Serve("GearPart0", engine::TestRoute::Answer("<html>maintenance</html>"));
  scene->SetFocus(false);
  scene->SetFocus(true);
  // 42 new requests and at least the slow one from before. A client that dropped or waited for the
  // first collection would show fewer.
  EXPECT_GE(config.RequestsInFlight(), 42u + 1u) << "the second collection runs beside the first";
  Settle(config);
  EXPECT_EQ(server.Hits(PathOf("GearPart0")), 2);
  EXPECT_EQ(RemoteConfig::GetRemoteObject("GearPart0").data(), slowGood);
}

TEST_F(RemoteConfigTest, QuitStopsOpenRequestsAtOnceAndKeepsWhatCame) {
  Serve("GearTable5", engine::TestRoute::Answer("{}").Delay(15000));
  RemoteConfig& config = Start(Settings());
  // One request left means that the other 41 are answered and only GearTable5 is still held.
  StepUntil([&] { return config.RequestsInFlight() == 1; });
  EXPECT_TRUE(config.HasUnsavedText()) << "the collection has not settled";
  const auto before = std::chrono::steady_clock::now();
  RemoteConfig::PrepareQuit();
  // Far below both the 6 s time-out and the 15 s delay, so quitting has to abandon the request,
  // not wait for it.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(config.RequestsInFlight(), 0u);
  Pellion::RemoteConfigContainer kept = Pellion::RemoteConfigContainer::Load(dir.Path());
  EXPECT_EQ(kept.GetObject("GearPart0").data(), AuthoredText(PathOf("GearPart0")));
  // The unanswered key is saved empty and does not keep the others from being saved.
  EXPECT_EQ(kept.GetObject("GearTable5").data(), "");
}

TEST_F(RemoteConfigTest, LevelStartsTakeOnlyCheckedKeptTablesAndOnlyWhenAsked) {
  Pellion::RemoteConfigContainer kept;
  kept.SetRemoteData("GearPart0", R"({"moneyGainAmount": 40, "IncomeAdditive": 4})");
  kept.SetRemoteData("GearTable1", R"({"spawnList": [{"partsToSpawn": [99]}]})");  // written by someone else
  ASSERT_TRUE(kept.Save(dir.Path()));
  GearPartData part("GearPart0", GearPartSaveData{1, 0.1f, ""});

  part.LoadRemoteData();
  EXPECT_EQ(part.moneyGainAmount, 1) << "without a client the authored value stays";
  EXPECT_EQ(RemoteConfig::GetRemoteObject("GearPart0").data(), "") << "without a client: an empty object";

  // The order matters: part is shared by both rounds, and applying leaves 40 in it, so the round
  // that expects 1 must come first.
  for (bool apply : {false, true}) {
    SCOPED_TRACE(apply ? "applying" : "not applying");
    Pellion::RemoteConfigSettings s = Settings();
    // Without an address nothing is collected, so the texts can come only from the container saved
    // above.
    s.address.clear();
    s.applyRemoteTables = apply;
    Start(s);
    engine::LogCapture log;
    part.LoadRemoteData();
    EXPECT_EQ(part.moneyGainAmount, apply ? 40 : 1);
    // Null in both rounds for different reasons: first because applying is off, then because part
    // level 99 fails the check, which is also the only round that logs it.
    EXPECT_EQ(RemoteConfig::TableToApply("GearTable1"), nullptr);
    EXPECT_EQ(log.Contains("the kept GearTable1 is not used"), apply) << log.Text();
    EXPECT_EQ(RemoteConfig::TableToApply("GearTable2"), nullptr) << "nothing kept";
    scene.reset();
  }
}

}  // namespace

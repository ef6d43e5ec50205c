/*
 * Checks the analytics SDK through the JSON lines it leaves on disk: their fields, their numbering
 * across folders and threads, and the early mark before and after initialisation. DataFolder
 * redirects the persistent data path, which makes AnalyticsSdk::Instance open a fresh SDK there.
 * SdkScene adds the component that initialises it, and the tests step its frames to reach the
 * delay. A DataFolder has to exist before the events are sent, or they would go to another
 * folder's file.
 */
#include "sdk/analytics_sdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "sdk/analytics_sdk_component.h"

namespace sdk {
namespace {

using nlohmann::json;

std::vector<json> Lines(const std::filesystem::path& data) {
  // Flushed first, so that the lines written so far are in the file before it is read.
  AnalyticsSdk::Instance().Lines().Flush();
  std::ifstream in(data / "sdk/analytics.jsonl");
  std::vector<json> out;
  // json::parse throws on a broken line, so a torn or interleaved write fails the test.
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

// A data folder of its own, so each test starts on a fresh, uninitialised SDK.
struct DataFolder {
  DataFolder() { engine::SetPersistentDataPath(folder.Path().string()); }
  // Moves the SDK's path off the scratch folder, so the next use of Instance opens a new SDK
  // elsewhere.
  ~DataFolder() { engine::SetPersistentDataPath("."); }
  std::vector<json> Lines() const { return sdk::Lines(folder.Path()); }
  engine::ScratchFolder folder;
};

TEST(AnalyticsSdk, DesignEventsAreLinesOfTheDataFolderInUseWithFieldsMergeAndOrder) {
  // Stays alive to the end of the test, so the switch to the second folder is a plain change of
  // path.
  std::optional<DataFolder> first(std::in_place);
  // The count belongs to the process and other tests add to it, so only the difference is checked:
  // three events here and one in the second folder make 4.
  const int before = AnalyticsSdk::DesignEventCount();
  AnalyticsSdk::NewDesignEvent("IS_Called");
  AnalyticsSdk::NewDesignEvent("REWARD_DoubleIncome_Watched", EventFields{{"level", 3}, {"source", "card"}}, true);
  AnalyticsSdk::NewDesignEvent("Bad\xff", EventFields{}, false);
  const auto lines = first->Lines();
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["type"], "design");
    EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_EQ(lines[i]["run"], AnalyticsSdk::RunId());
    EXPECT_EQ(lines[i]["early"], true) << "nothing initialised the SDK";
    // The length of a stamp such as 2026-01-02T03:04:05.678Z.
    EXPECT_EQ(lines[i]["time"].get<std::string>().size(), 24u) << lines[i]["time"];
  }
  EXPECT_EQ(lines[0]["name"], "IS_Called");
  EXPECT_FALSE(lines[0].contains("fields")) << "no fields given, none written";
  EXPECT_EQ(lines[0]["merge"], false);
  EXPECT_EQ(lines[1]["fields"], (json{{"level", 3}, {"source", "card"}}));
  EXPECT_EQ(lines[1]["merge"], true);
  EXPECT_EQ(lines[2]["fields"], json::object()) << "empty fields are fields";
  // The lone byte FF comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
  EXPECT_EQ(lines[2]["name"], "Bad\xef\xbf\xbd") << "a name that is not UTF-8 still makes a line that parses";

  DataFolder second;
  AnalyticsSdk::NewDesignEvent("IS_Watched");
  const auto moved = second.Lines();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0]["name"], "IS_Watched");
  // The numbering belongs to the SDK instance, so the new folder's file starts again at 1.
  EXPECT_EQ(moved[0]["seq"], 1);
  EXPECT_EQ(AnalyticsSdk::DesignEventCount(), before + 4);
}

TEST(AnalyticsSdk, EventsFromManyThreadsAreWholeLinesInTheOrderOfTheirSequence) {
  DataFolder data;
  std::vector<std::thread> threads;
  // Four threads of 200 events each give the 800 lines expected below.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i)
        AnalyticsSdk::NewDesignEvent("E", EventFields{{"thread", t}, {"i", i}, {"pad", std::string(40, 'x')}}, false);
    });
  }
  for (auto& t : threads) t.join();
  const auto lines = data.Lines();
  ASSERT_EQ(lines.size(), 800u);
  std::map<int, int> nextPerThread;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["seq"], i + 1);
    const int t = lines[i]["fields"]["thread"];
    // A thread's entry starts at 0 in the map and moves up by one per line, so a lost, repeated or
    // swapped event of that thread fails here.
    EXPECT_EQ(lines[i]["fields"]["i"], nextPerThread[t]++) << "each thread's events keep their order";
  }
}

// The SDK's object in a scene of its own; frames of 1/60 s.
struct SdkScene {
  explicit SdkScene(AnalyticsSim sim) {
    // Must precede AddComponent, since the constructor copies the settings; the defaults are put
    // back afterwards so they do not leak into other tests.
    AnalyticsSdkComponent::Configure(sim);
    component = &scene.CreateObject("AnalyticsSdk").AddComponent<AnalyticsSdkComponent>();
    AnalyticsSdkComponent::Configure({});
    updated = component->onRemoteConfigsUpdated.ConnectScoped([this] {
      ++updates;
      // Written on the worker thread without a lock; the frame joins that thread before Step
      // returns, so the test can read it.
      updateThread = std::this_thread::get_id();
    });
  }
  engine::Scene scene;
  AnalyticsSdkComponent* component = nullptr;
  // Declared after the scene, so the subscription ends before the scene and its signal are
  // destroyed.
  engine::ScopedSubscription updated;
  int updates = 0;
  std::thread::id updateThread;
};

// Joins type and name, such as "init:ok", so the order of a whole run can be compared at once.
std::vector<std::string> Names(const std::vector<json>& lines) {
  std::vector<std::string> out;
  for (const json& l : lines) out.push_back(l["type"].get<std::string>() + ":" + l["name"].get<std::string>());
  return out;
}

TEST(AnalyticsSdkComponent, ReadyAfterItsDelayOnSteppedFramesThenTellsOnceFromItsWorker) {
  DataFolder data;
  SdkScene s({.initDelay = 1.0f, .initFails = false});
  AnalyticsSdk::NewDesignEvent("before");
  s.component->Initialize();
  // 59 frames are about 0.98 s, just short of the 1 s delay; the two further frames below reach
  // about 1.02 s.
  s.scene.Step(59);
  EXPECT_FALSE(s.component->IsInitialized()) << "not before its delay";
  AnalyticsSdk::NewDesignEvent("during");
  s.scene.Step(2);
  EXPECT_TRUE(s.component->IsInitialized());
  // A repeated call after success must not start the delay again or raise a second notification,
  // even over 120 more frames.
  s.component->Initialize();
  s.scene.Step(120);
  AnalyticsSdk::NewDesignEvent("after");
  EXPECT_EQ(s.updates, 1);
  EXPECT_NE(s.updateThread, std::this_thread::get_id()) << "the notification comes from the SDK's worker";
  const auto lines = data.Lines();
  EXPECT_EQ(Names(lines),
            (std::vector<std::string>{"design:before", "init:started", "design:during", "init:ok", "design:after"}));
  // Index 2 is "during", sent after Initialize but before the delay had passed.
  EXPECT_EQ(lines[2]["early"], true);
  EXPECT_FALSE(lines.back().contains("early")) << lines.back();
}

TEST(AnalyticsSdkComponent, AFailedInitialisationTellsNothingAndKeepsMarkingEventsEarly) {
  DataFolder data;
  // With no delay the failure falls on the first stepped frame.
  SdkScene s({.initDelay = 0.0f, .initFails = true});
  s.component->Initialize();
  s.scene.Step(10);
  AnalyticsSdk::NewDesignEvent("IS_Called");
  EXPECT_FALSE(s.component->IsInitialized());
  EXPECT_EQ(s.updates, 0);
  const auto lines = data.Lines();
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"init:started", "init:failed", "design:IS_Called"}));
  // A failed start never sets the initialised flag, so later events keep the mark.
  EXPECT_EQ(lines.back()["early"], true);
}

}  // namespace
}  // namespace sdk

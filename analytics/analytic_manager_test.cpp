/*
 * Checks the manager's lifetime and the events it sends, using a real scene and the lines the SDK
 * writes to its file. ManagerScene gives each test a data folder of its own and a short SDK start
 * delay, then puts the global settings back. Tests that read events step the scene first, so that
 * the SDK has finished starting.
 */
#include "analytics/analytic_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene_object.h"
#include "sdk/analytics_session_events.h"

namespace Pellion {
namespace {

using nlohmann::json;

// A scene on a data folder of its own, with a quick SDK.
struct ManagerScene {
  ManagerScene() {
    engine::SetPersistentDataPath(data.Path().string());
    sdk::AnalyticsSdkComponent::Configure({.initDelay = 0.25f, .initFails = false});
  }
  // Runs before the members are destroyed, so the global settings are already restored when the
  // scene goes down.
  ~ManagerScene() {
    sdk::AnalyticsSdkComponent::Configure({});
    engine::SetPersistentDataPath(".");
  }
  std::vector<json> Lines() {
    // Flushed first so that lines still waiting to be written are in the file when it is read.
    sdk::AnalyticsSdk::Instance().Lines().Flush();
    std::ifstream in(data / "sdk/analytics.jsonl");
    std::vector<json> out;
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  int Count(std::string_view name) const {
    int n = 0;
    // A destroyed object can still be in the list, so only live ones count. The conditional
    // applies to the whole "alive and same name" test.
    for (const auto& o : scene.Objects()) n += o->IsAlive() && o->Name() == name ? 1 : 0;
    return n;
  }
  // Declared before the scene so that it is destroyed after it: the folder is still there while
  // the scene's components shut down.
  engine::ScratchFolder data;
  engine::Scene scene;
};

TEST(AnalyticManager, CreateMakesOneManagerAndStartsTheSdkOnceAndASecondMakesNothing) {
  ManagerScene s;
  AnalyticManager* manager = AnalyticManager::Create(s.scene);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(AnalyticManager::instance, manager);
  EXPECT_EQ(manager->Object().Name(), AnalyticManager::kObjectName);
  ASSERT_TRUE(manager->_analyticsWrapper);
  EXPECT_EQ(&manager->_analyticsWrapper->Object(), &manager->Object());
  engine::SceneObject* sdkObject = s.scene.FindObject(WebServices::PellionAnalyticsWrapper::kSdkObjectName);
  ASSERT_NE(sdkObject, nullptr);
  EXPECT_EQ(sdkObject->Position(), glm::vec3(0, 0, 0));
  EXPECT_NE(sdkObject->GetComponent<sdk::AnalyticsSessionEvents>(), nullptr);
  EXPECT_EQ(manager->_analyticsWrapper->analyticsSdk.Get(), sdkObject->GetComponent<sdk::AnalyticsSdkComponent>());

  // An unchanged object count shows that the refused Create made nothing at all.
  const std::size_t objects = s.scene.ObjectCount();
  EXPECT_EQ(AnalyticManager::Create(s.scene), nullptr);
  // The start-up hook's half: with a manager present it makes none.
  if (!AnalyticManager::instance) AnalyticManager::Create(s.scene);
  EXPECT_EQ(s.scene.ObjectCount(), objects);
  EXPECT_EQ(AnalyticManager::instance, manager);

  // Enough steps for the 0.25 s start delay to pass.
  s.scene.Step(30);
  EXPECT_TRUE(manager->_analyticsWrapper->analyticsSdk->IsInitialized());
  int inits = 0;
  for (const json& line : s.Lines()) inits += line["type"] == "init" && line["name"] == "started" ? 1 : 0;
  EXPECT_EQ(inits, 1);
}

TEST(AnalyticManager, OnePlacedWhileTheManagerLivesRemovesItsOwnObject) {
  ManagerScene s;
  AnalyticManager* manager = AnalyticManager::Create(s.scene);
  // Goes around Create, so it is OnCreate that has to notice the live manager and remove this
  // object.
  auto& placed = s.scene.CreateObject(AnalyticManager::kObjectName).AddComponent<AnalyticManager>();
  engine::Handle<engine::SceneObject> placedObject(&placed.Object());
  s.scene.Step(1);
  EXPECT_FALSE(placedObject) << "the second manager's object is gone";
  EXPECT_EQ(AnalyticManager::instance, manager);
  EXPECT_EQ(s.Count(AnalyticManager::kObjectName), 1);
  EXPECT_EQ(s.Count(WebServices::PellionAnalyticsWrapper::kSdkObjectName), 1) << "it started no SDK of its own";
}

TEST(AnalyticManager, TheManagerGoesWithItsSceneAndTheNextSceneMayCreateOneAgain) {
  {
    ManagerScene s;
    ASSERT_NE(AnalyticManager::Create(s.scene), nullptr);
  }
  // The scene's end ran OnDestroy, which cleared the pointer; were it still set, Create would
  // return null for the next scene.
  EXPECT_EQ(AnalyticManager::instance, nullptr);
  ManagerScene next;
  EXPECT_NE(AnalyticManager::Create(next.scene), nullptr);
}

TEST(AnalyticManager, EventsGoOutUnmergedWithTheirFieldsAndTheTestEventOnlyCounts) {
  ManagerScene s;
  AnalyticManager* manager = AnalyticManager::Create(s.scene);
  s.scene.Step(30);
  manager->SendEvent("IS_Called", std::nullopt);
  manager->SendEvent("Level", sdk::EventFields{{"level", 4}});
  // Calls the wrapper directly, which takes the fields first and the name second, the reverse of
  // the manager's SendEvent.
  manager->_analyticsWrapper->SendEvent(sdk::EventFields{{"kind", "DoubleIncome"}}, "REWARD_DoubleIncome_Watched");
  manager->SendTestEvent();
  manager->SendTestEvent();
  EXPECT_EQ(manager->routeCounter, 2);
  std::vector<json> design;
  for (json& line : s.Lines())
    if (line["type"] == "design") design.push_back(std::move(line));
  // Three events were sent and the test event was called twice, so three lines mean that the test
  // event wrote none.
  ASSERT_EQ(design.size(), 3u) << "the test event sends nothing";
  EXPECT_EQ(design[0]["name"], "IS_Called");
  EXPECT_FALSE(design[0].contains("fields"));
  EXPECT_EQ(design[1]["fields"], (json{{"level", 4}}));
  EXPECT_EQ(design[2]["name"], "REWARD_DoubleIncome_Watched");
  EXPECT_EQ(design[2]["fields"], (json{{"kind", "DoubleIncome"}}));
  for (const json& line : design) {
    EXPECT_EQ(line["merge"], false);
    EXPECT_FALSE(line.contains("early")) << "sent after the SDK was ready";
  }
}

}  // namespace
}  // namespace Pellion

/*
 * Tests the unlock presenter against a fake controller that unlocks after a set number of updates.
 * Two logs are compared: the calls the controller received and the presenter's own callbacks.
 * Together they show what is forwarded, in which order, and what is held back once the thing is
 * unlocked or the controller is gone.
 */
#include "ui/unlocker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Genericsystems {
namespace {

// Unlocks after `stepsToUnlock` calls of UnlockUpdate; records every call it gets.
struct CountingUnlock : engine::Component, IUnlocker {
  int stepsToUnlock = 2;
  int steps = 0;
  std::vector<std::string> calls;
  // With stepsToUnlock at 0 this is true from the start, which gives the tests an already unlocked
  // controller.
  bool UnlockStateControl() override { return steps >= stepsToUnlock; }
  std::string GetUnlockerText() override { return std::to_string(stepsToUnlock - steps) + " to go"; }
  void OnUnlockingStart() override { calls.push_back("start"); }
  void OnUnlockingEnd() override { calls.push_back("end"); }
  void UnlockUpdate() override {
    ++steps;
    calls.push_back("update");
  }
  void OnUnlock() override { calls.push_back("unlock"); }
};

// The members are built in the order written, so the scene must stay first: the objects after it
// are created in it.
struct UnlockerScene {
  engine::Scene scene;
  engine::SceneObject& controllerObject = scene.CreateObject("controller");
  CountingUnlock& controller = controllerObject.AddComponent<CountingUnlock>();
  engine::SceneObject& hiding = scene.CreateObject("hiding");
  engine::SceneObject& labelObject = scene.CreateObject("label");
  engine::ui::Label& label = labelObject.AddComponent<engine::ui::Label>();
  engine::SceneObject& self = scene.CreateObject("unlocker");
  Unlocker* unlocker = nullptr;
  std::vector<std::string> events;

  explicit UnlockerScene(int stepsToUnlock, bool autoInit = true) {
    controller.stepsToUnlock = stepsToUnlock;
    // OnCreate reads unlockControllerObject once, so the fields have to be set before it runs; the
    // scope is open while they are.
    engine::Scene::BuildScope scope(scene);
    unlocker = &self.AddComponent<Unlocker>();
    unlocker->autoInit = autoInit;
    unlocker->unlockControllerObject = controllerObject.Self();
    unlocker->unlockerText = engine::Handle<engine::ui::Label>(&label);
    unlocker->hidingObject = hiding.Self();
    unlocker->OnUnlock.Add([this] { events.push_back("OnUnlock"); });
    unlocker->OnUnlockStart.Add([this] { events.push_back("OnUnlockStart"); });
    unlocker->OnUnlockStop.Add([this] { events.push_back("OnUnlockStop"); });
  }
};

TEST(Unlocker, InitShowsOneOfTheTwoObjectsAndTheText) {
  for (bool unlocked : {false, true}) {
    // Zero steps starts unlocked, two starts locked, and the label counts what is left: 0 - 0 or 2
    // - 0.
    UnlockerScene s(unlocked ? 0 : 2);
    s.scene.Step(1);
    EXPECT_EQ(s.self.ActiveSelf(), !unlocked);
    EXPECT_EQ(s.hiding.ActiveSelf(), unlocked);
    EXPECT_EQ(s.label.GetText(), unlocked ? "0 to go" : "2 to go");
  }
  UnlockerScene manual(2, false);
  manual.scene.Step(1);
  EXPECT_EQ(manual.label.GetText(), "");  // no Init without autoInit
  // Without Init nothing touches the object, so it keeps the active state it was created with.
  EXPECT_TRUE(manual.hiding.ActiveSelf());
}

TEST(Unlocker, UnlockingRunsToTheTargetOnceAndThenIgnoresStartAndUpdate) {
  UnlockerScene s(2);
  s.scene.Step(1);
  s.unlocker->StartUnlock();
  // The first of two steps: the controller counts 1 of 2, so the presenter stays visible.
  s.unlocker->UnlockUpdate();
  EXPECT_TRUE(s.self.ActiveSelf());
  s.unlocker->UnlockUpdate();  // this one unlocks
  EXPECT_FALSE(s.self.ActiveSelf());
  EXPECT_TRUE(s.hiding.ActiveSelf());
  s.unlocker->StartUnlock();
  s.unlocker->UnlockUpdate();
  s.unlocker->StopUnlock();  // always forwarded
  // The second update is followed by a single "unlock". The start and update sent afterwards leave
  // no trace, as both return on an unlocked state.
  EXPECT_EQ(s.controller.calls, (std::vector<std::string>{"start", "update", "update", "unlock", "end"}));
  EXPECT_EQ(s.events, (std::vector<std::string>{"OnUnlockStart", "OnUnlock", "OnUnlockStop"}));
}

TEST(Unlocker, AControllerWithoutUnlockOrGoneIsReportedOnceAndDoesNothing) {
  UnlockerScene s(2);
  s.scene.Step(1);
  // Only the component goes and its object stays, so the presenter has to notice through the
  // component's handle.
  s.scene.DestroyImmediate(s.controller);
  engine::LogCapture log;
  s.unlocker->StartUnlock();
  s.unlocker->UnlockUpdate();
  s.unlocker->Init();
  s.unlocker->StopUnlock();
  // Each of the four calls asks for the controller and finds none, but the first report silences
  // the rest.
  EXPECT_EQ(log.Count("carries no live unlock component"), 1) << log.Text();
  // StopUnlock tells its listeners even without a controller, while the start and the update
  // return before theirs.
  EXPECT_EQ(s.events, (std::vector<std::string>{"OnUnlockStop"}));
  // Init returned before switching anything, so the presenter keeps the locked picture from its
  // first frame.
  EXPECT_TRUE(s.self.ActiveSelf());
}

}  // namespace
}  // namespace Orvik::Genericsystems

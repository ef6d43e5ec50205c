/*
 * Drives a listener through creation, first frame, disabling, enabling and destruction in a real
 * scene, and counts how often its wired call is raised. Tables of cases cover the flag
 * combinations, and the value's subscriber count shows whether a subscription was doubled or left
 * behind.
 */
#include "core/cref_listener.h"

#include <gtest/gtest.h>

#include "core/cref_value.h"
#include "engine/scene.h"

namespace Orvik::Cref::Helper {
namespace {

struct Rig {
  engine::Scene scene;
  // Declared after scene because it is created from it.
  engine::SceneObject& object = scene.CreateObject("Listener");
  int heard = 0;

  CrefListener& Listen(CrefBase& value, bool runOnStart = true) {
    engine::Scene::BuildScope scope(scene);
    // The call captures this, so a Rig must stay where it was built.
    CrefListener& listener = CrefListener::Add(object, &value, [this] { ++heard; });
    listener.runOnValueChangeOnStart = runOnStart;
    return listener;
  }
};

TEST(CrefListener, DisabledAndEnabledAgainHearsEachChangeOnce) {
  struct Case {
    const char* name;
    bool stopListenOnDisable;
    bool byObject;  // the object goes inactive rather than the component disabled
    int heardWhileDisabled;
  };
  const Case cases[] = {
      {"stops, component disabled", true, false, 0},
      {"stops, object inactive", true, true, 0},
      {"keeps listening, component disabled", false, false, 1},
      {"keeps listening, object inactive", false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrefINT value("v", 0);  // values outlive the scene, as in the game
    // Without the first-frame run, the count below comes from SetValue alone.
    Rig rig;
    CrefListener& listener = rig.Listen(value, false);
    listener.stopListenOnDisable = c.stopListenOnDisable;
    rig.scene.Step(1);
    value.SetValue(1);
    EXPECT_EQ(rig.heard, 1) << "before the disable";

    auto setOn = [&](bool on) { c.byObject ? rig.object.SetActive(on) : listener.SetEnabled(on); };
    setOn(false);
    value.SetValue(2);
    // One change was heard before, so the stopping cases stay at 1 and the others reach 2.
    EXPECT_EQ(rig.heard, 1 + c.heardWhileDisabled) << "while disabled";
    EXPECT_EQ(listener.assigned, !c.stopListenOnDisable);

    setOn(true);
    rig.scene.Step(1);
    value.SetValue(3);
    // Exactly one more than while disabled: the change to 2 is not replayed to a listener that had
    // stopped, and one that kept listening is not subscribed a second time.
    EXPECT_EQ(rig.heard, 2 + c.heardWhileDisabled) << "after the enable";
    EXPECT_EQ(value.SubscriberCount(), 1u);

    rig.scene.Destroy(rig.object);
    rig.scene.Step(1);
    EXPECT_EQ(value.SubscriberCount(), 0u) << "a destroyed listener lets go";
    value.SetValue(4);
    EXPECT_EQ(rig.heard, 2 + c.heardWhileDisabled);
  }
}

TEST(CrefListener, TheFirstFrameRunsTheChangeOnceButNeverRaisesASignal) {
  struct Case {
    const char* name;
    bool signal;
    bool runOnStart;
    int heardOnFirstFrame;
  };
  const Case cases[] = {
      {"value", false, true, 1},
      {"value, not on start", false, false, 0},
      {"signal", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrefINT value("v", 7);
    CrefEvent signal("e");
    Rig rig;
    // The cast gives both branches the common type CrefBase.
    rig.Listen(c.signal ? static_cast<CrefBase&>(signal) : value, c.runOnStart);
    EXPECT_EQ(rig.heard, 0) << "nothing on creation";
    // Three frames, yet one call at most: the start step does not repeat.
    rig.scene.Step(3);
    EXPECT_EQ(rig.heard, c.heardOnFirstFrame);
    // The value already holds 7, so this also shows that assigning an equal value notifies.
    for (int i = 0; i < 3; ++i) c.signal ? signal.InvokeEvent() : value.SetValue(7);
    EXPECT_EQ(rig.heard, c.heardOnFirstFrame + 3) << "every change and every signal";
  }
}

// Passes through every hook with a null cref; each must check it before use.
TEST(CrefListener, WithoutAValueNothingHappens) {
  engine::Scene scene;
  engine::SceneObject& object = scene.CreateObject("Listener");
  int heard = 0;
  CrefListener& listener = CrefListener::Add(object, nullptr, [&heard] { ++heard; });
  scene.Step(1);
  listener.SetEnabled(false);
  listener.SetEnabled(true);
  scene.Destroy(object);
  scene.Step(1);
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace Orvik::Cref::Helper

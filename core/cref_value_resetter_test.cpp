/*
 * Checks when the resetter acts and in what order. Subscribers note the order of resets, and a
 * second component on the same object records what it reads on its own first frame, which tells a
 * reset on creation from one on the first frame.
 */
#include "core/cref_value_resetter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cref_subscriber.h"
#include "core/cref_value.h"
#include "engine/scene.h"

namespace Orvik::Cref::Helper {
namespace {

// Another component's first frame, to tell "on creation" from "on the first frame".
struct ReadsOnFirstFrame : engine::Component {
  CrefINT* value = nullptr;
  // Differs from both 1 and 10, so a first frame that never ran would show.
  std::int32_t seen = -1;
  void OnFirstFrame() override { seen = value->Value(); }
};

TEST(CrefValueResetter, ResetsInArrayOrderOnTheFirstFrameOrOnCreation) {
  struct Case {
    const char* name;
    bool resetOnStart;
    bool resetBeforeFirstFrame;
  };
  for (const Case& c : {Case{"on the first frame", true, false}, Case{"on creation", false, true}}) {
    SCOPED_TRACE(c.name);
    engine::Scene scene;
    CrefINT a("a", 1), b("b", 2);
    CrefSTRING s("s", "def");
    a.SetValue(10);
    b.SetValue(20);
    s.SetValue("changed");
    std::vector<std::string> order;
    struct Tag {
      std::vector<std::string>* order;
      const char* id;
      void Hit() { order->push_back(id); }
    } ta{&order, "a"}, tb{&order, "b"}, ts{&order, "s"};
    // Subscribed after the values were changed, so order records only the resets.
    a.AddEvent(CrefSubscriber::Bind(&ta, &Tag::Hit));
    b.AddEvent(CrefSubscriber::Bind(&tb, &Tag::Hit));
    s.AddEvent(CrefSubscriber::Bind(&ts, &Tag::Hit));

    engine::SceneObject& object = scene.CreateObject("Resetter");
    ReadsOnFirstFrame* reader = nullptr;
    {
      engine::Scene::BuildScope scope(scene);
      // Added before the resetter. With resetOnStart true it still reads 10 on its first frame;
      // with false the reset has already happened and it reads 1.
      reader = &object.AddComponent<ReadsOnFirstFrame>();
      reader->value = &a;
      CrefValueResetter::Add(object, {&b, &s, &a}, c.resetOnStart);
    }
    // The build scope has closed, so a reset on creation has already run here.
    EXPECT_EQ(order.empty(), c.resetOnStart) << "on creation, before any frame";
    scene.Step(1);
    // The order of the list given to Add, not that of declaration or subscription.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "s", "a"}));
    EXPECT_EQ(a.Value(), 1);
    EXPECT_EQ(b.Value(), 2);
    EXPECT_EQ(s.Value(), "def");
    EXPECT_EQ(reader->seen, c.resetBeforeFirstFrame ? 1 : 10);
    scene.Step(5);
    // Five more frames add nothing to the three resets.
    EXPECT_EQ(order.size(), 3u) << "once";
  }
}

TEST(CrefValueResetterDeathTest, AnEmptyEntryIsRefused) {
  engine::Scene scene;
  CrefINT a("a", 1);
  engine::SceneObject& object = scene.CreateObject("Resetter");
  EXPECT_DEATH(CrefValueResetter::Add(object, {&a, nullptr}), "an empty entry");
}

}  // namespace
}  // namespace Orvik::Cref::Helper

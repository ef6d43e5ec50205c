/*
 * Checks how a SceneList swaps the contents of one Scene: when a requested change takes effect,
 * what survives it, and that an unknown index is refused. The fixture registers two builders whose
 * components count their frames and write their destruction to a shared log. The tests load and
 * step the scene, then compare that log, the counters and the list's indices.
 */
#include "engine/scene_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

class Counter : public Component {
 public:
  explicit Counter(Log& log) : log_(log) {}
  void OnFrame() override {
    ++frames;
    if (onFrame) onFrame();
  }
  void OnDestroy() override { log_.push_back(Object().Name() + ":Destroy"); }
  int frames = 0;
  std::function<void()> onFrame;

 private:
  Log& log_;
};

struct TwoScenes {
  Log log;  // before the scene: its objects write here as they go
  Scene scene;
  SceneList& list = SceneList::Of(scene);
  Handle<Counter> kept;
  TwoScenes() {
    list.Add("First", [this](Scene& s) {
      s.CreateObject("first").AddComponent<Counter>(log);
      // This builder runs again when the test returns to the first scene. The kept object is alive
      // then, so the handle is still set and no second one is made.
      if (!kept) {
        SceneObject& k = s.CreateObject("kept");
        k.KeepAcrossScenes();
        kept = Handle<Counter>(&k.AddComponent<Counter>(log));
        s.CreateObject("child", &k);
      }
    });
    list.Add("Second", [this](Scene& s) { s.CreateObject("second").AddComponent<Counter>(log); });
  }
};

TEST(SceneList, ChangesAtTheEndOfTheFrameKeepingMarkedObjects) {
  TwoScenes t;
  ASSERT_TRUE(t.list.Load(0));  // outside a frame: at once
  EXPECT_EQ(t.list.ActiveIndex(), 0);
  ASSERT_NE(t.scene.FindObject("first"), nullptr);
  t.scene.Step(3);

  Log order;
  t.list.OnLeave(
      [&](int from, int to) { order.push_back("leave " + std::to_string(from) + ">" + std::to_string(to)); });
  t.list.OnEnter([&](int, int) {
    order.push_back(std::string("enter, first ") + (t.scene.FindObject("first") ? "alive" : "gone"));
  });
  // Asked for mid-frame: the rest of the frame still runs on the old scene.
  t.scene.AtEndOfFrame([] {});
  t.kept->onFrame = [&] {
    if (t.list.ActiveIndex() == 0 && t.list.PendingIndex() < 0) {
      ASSERT_TRUE(t.list.Load(t.list.IndexOf("Second")));
      // Queued after Load, yet expected in the order log before the leave callback: the change
      // waits for the end-of-frame work.
      t.scene.AtEndOfFrame([&] { order.push_back("end of frame"); });
    }
  };
  t.scene.Step(1);
  EXPECT_EQ(order, (Log{"end of frame", "leave 0>1", "enter, first gone"}));
  EXPECT_EQ(t.list.ActiveIndex(), 1);
  EXPECT_EQ(t.list.PreviousIndex(), 0);
  EXPECT_EQ(t.log, (Log{"first:Destroy"}));
  ASSERT_TRUE(t.kept);
  // Three frames before the change and one during it; a rebuilt component would have begun again
  // at zero.
  EXPECT_EQ(t.kept->frames, 4);
  EXPECT_NE(t.scene.FindObject("child"), nullptr);
  EXPECT_NE(t.scene.FindObject("second"), nullptr);

  // And back: the kept object is still the one, not a second.
  t.kept->onFrame = nullptr;
  ASSERT_TRUE(t.list.Load(0));
  t.scene.Step(2);
  EXPECT_EQ(t.kept->frames, 6);
  std::vector<Counter*> all;
  t.scene.FindComponents(all);
  EXPECT_EQ(all.size(), 2u);  // kept + first
}

TEST(SceneList, UnknownIndexChangesNothing) {
  TwoScenes t;
  ASSERT_TRUE(t.list.Load(1));
  // With two scenes added, 0 and 1 are valid, so -1 and 2 are the nearest values outside.
  for (int bad : {-1, 2, 99}) {
    engine::Status s = t.list.Load(bad);
    EXPECT_FALSE(s) << bad;
    EXPECT_NE(s.ErrorMessage().find("build index"), std::string::npos);
  }
  EXPECT_EQ(t.list.ActiveIndex(), 1);
  EXPECT_EQ(t.list.IndexOf("Third"), -1);
}

}  // namespace
}  // namespace engine

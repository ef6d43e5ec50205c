/*
 * Pins down the behaviour of a Scene and its objects: the order of component hooks, destruction
 * and handles, component lookup, and world transforms. The lifecycle tests attach components that
 * append each hook to a shared log, step the scene a fixed number of frames, and compare the whole
 * log, so an extra, missing or misplaced call fails. Many of them clear the log after the setup to
 * look at one phase alone. The transform tests check world values against worked numbers or
 * against a product of local matrices.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records every hook it receives as "name:Hook".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnCreate() override { Add("Create"); }
  void OnEnable() override { Add("Enable"); }
  void OnFirstFrame() override { Add("FirstFrame"); }
  void OnFrame() override {
    Add("Frame");
    if (onFrame) onFrame();
  }
  void OnAfterFrame() override { Add("AfterFrame"); }
  void OnDisable() override { Add("Disable"); }
  void OnDestroy() override { Add("Destroy"); }
  void OnFocusChanged(bool f) override { Add(f ? "Focus" : "Blur"); }
  // Lets a test act from inside a running frame, for example to create or destroy objects there.
  std::function<void()> onFrame;

 private:
  void Add(const char* hook) { log_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& log_;
  std::string name_;
};

using Log = std::vector<std::string>;

TEST(SceneLifecycle, ObjectsMadeBeforeTheFirstFrame) {
  Log log;
  Scene scene;
  scene.CreateObject("a").AddComponent<Recorder>(log, "a");
  scene.CreateObject("b").AddComponent<Recorder>(log, "b");
  scene.Step(2);
  // Each phase runs over both objects before the next one begins, and FirstFrame comes once, ahead
  // of the first Frame.
  EXPECT_EQ(log,
            (Log{"a:Create", "a:Enable", "b:Create", "b:Enable", "a:FirstFrame", "b:FirstFrame", "a:Frame", "b:Frame",
                 "a:AfterFrame", "b:AfterFrame", "a:Frame", "b:Frame", "a:AfterFrame", "b:AfterFrame"}));
}

TEST(SceneLifecycle, ObjectMadeMidFrameStartsNextFrame) {
  Log log;
  Scene scene;
  auto& a = scene.CreateObject("a").AddComponent<Recorder>(log, "a");
  bool made = false;
  a.onFrame = [&] {
    // The hook runs in both frames; without this guard the second would create another b.
    if (made) return;
    made = true;
    scene.CreateObject("b").AddComponent<Recorder>(log, "b");
  };
  scene.Step(2);
  // Create and Enable of b run inside a's Frame hook, at the moment of attaching. The rest of that
  // frame passes b by, AfterFrame included, and its FirstFrame opens the next.
  EXPECT_EQ(log, (Log{"a:Create", "a:Enable", "a:FirstFrame", "a:Frame", "b:Create", "b:Enable", "a:AfterFrame",
                      "b:FirstFrame", "a:Frame", "b:Frame", "a:AfterFrame", "b:AfterFrame"}));
}

TEST(SceneLifecycle, BuildScopeWakesOnlyWhenTheTreeIsComplete) {
  Log log;
  Scene scene;
  {
    // Holds back the wake-up hooks until it is destroyed, which is why it has a block of its own
    // that closes before the log is compared.
    Scene::BuildScope scope(scene);
    SceneObject& root = scene.CreateObject("root");
    root.AddComponent<Recorder>(log, "root");
    scene.CreateObject("child", &root).AddComponent<Recorder>(log, "child");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (Log{"root:Create", "root:Enable", "child:Create", "child:Enable"}));
}

TEST(SceneLifecycle, InactiveObjectsGetNoCallsUntilActivated) {
  Log log;
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  // Switched off before the child exists, so the child's component has not had even its Create
  // when the parent is activated below.
  parent.SetActive(false);
  SceneObject& child = scene.CreateObject("child", &parent);
  child.AddComponent<Recorder>(log, "c");
  scene.Step(2);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  scene.Step(1);
  EXPECT_EQ(log, (Log{"c:Create", "c:Enable", "c:FirstFrame", "c:Frame", "c:AfterFrame"}));

  log.clear();
  parent.SetActive(false);
  scene.Step(1);
  // Disable comes from SetActive itself; the step after it adds nothing.
  EXPECT_EQ(log, (Log{"c:Disable"}));
}

TEST(SceneLifecycle, DisabledComponentSkipsFramesAndStartsWhenEnabled) {
  Log log;
  Scene scene;
  auto& r = scene.CreateObject("a").AddComponent<Recorder>(log, "a");
  r.SetEnabled(false);
  scene.Step(1);
  // The component was attached to an active object, so it was created and enabled before
  // SetEnabled could turn it off. FirstFrame is still owed and comes after the next Enable.
  EXPECT_EQ(log, (Log{"a:Create", "a:Enable", "a:Disable"}));
  log.clear();
  r.SetEnabled(true);
  scene.Step(1);
  EXPECT_EQ(log, (Log{"a:Enable", "a:FirstFrame", "a:Frame", "a:AfterFrame"}));
}

TEST(SceneLifecycle, HandleStaysValidUntilEndOfFrameDestroy) {
  Log log;
  Scene scene;
  SceneObject& a = scene.CreateObject("a");
  auto& r = a.AddComponent<Recorder>(log, "a");
  Handle<SceneObject> object = a.Self();
  Handle<Recorder> component(&r);
  scene.Step(1);
  log.clear();

  r.onFrame = [&] { scene.Destroy(*object.Get()); };
  bool validAfterFrameCall = false;
  // Samples the handle in the AfterFrame phase, which lies between the Destroy call in a's Frame
  // hook and the end of the same frame.
  struct Probe : Component {
    Handle<SceneObject> target;
    bool* seen;
    void OnAfterFrame() override { *seen = target.IsAlive(); }
  };
  auto& probe = scene.CreateObject("probe").AddComponent<Probe>();
  probe.target = object;
  probe.seen = &validAfterFrameCall;
  scene.Step(1);  // the probe starts this frame; a destroys itself in its OnFrame
  EXPECT_TRUE(validAfterFrameCall);
  EXPECT_FALSE(object.IsAlive());
  EXPECT_FALSE(component.IsAlive());
  EXPECT_EQ(object.Get(), nullptr);
  // Destroy merely queues the object: it still gets AfterFrame in this frame, and Disable and
  // Destroy follow once the hooks have run.
  EXPECT_EQ(log, (Log{"a:Frame", "a:AfterFrame", "a:Disable", "a:Destroy"}));
}

TEST(SceneLifecycle, DestroyImmediateEmptiesHandlesAtOnceAndDestroysChildren) {
  Log log;
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent);
  child.AddComponent<Recorder>(log, "c");
  Handle<SceneObject> childHandle = child.Self();
  scene.DestroyImmediate(parent);
  // Checked before any step: the child's handle must be empty as soon as the call on its parent
  // returns.
  EXPECT_FALSE(childHandle.IsAlive());
  EXPECT_EQ(log, (Log{"c:Create", "c:Enable", "c:Disable", "c:Destroy"}));
  scene.Step(1);
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(SceneLifecycle, DelayedDestroyWaitsForGameTime) {
  Scene scene;
  Handle<SceneObject> h = scene.CreateObject("a").Self();
  scene.DestroyAfter(*h.Get(), 0.5f);
  // The delay is 0.5 seconds: 0.45 falls short of it, and the further 0.1 brings the total to
  // about 0.55, past it.
  scene.StepSeconds(0.45f);
  EXPECT_TRUE(h.IsAlive());
  scene.StepSeconds(0.1f);
  EXPECT_FALSE(h.IsAlive());
}

TEST(SceneLifecycle, DestroyingAComponentLeavesItsObject) {
  Log log;
  Scene scene;
  SceneObject& a = scene.CreateObject("a");
  auto& r = a.AddComponent<Recorder>(log, "a");
  scene.Step(1);
  scene.Destroy(r);
  scene.Step(1);
  EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(a.IsAlive());
  EXPECT_EQ(log.back(), "a:Destroy");
}

TEST(SceneLifecycle, FocusReachesActiveComponentsOnly) {
  Log log;
  Scene scene;
  scene.CreateObject("a").AddComponent<Recorder>(log, "a");
  SceneObject& b = scene.CreateObject("b");
  b.AddComponent<Recorder>(log, "b");
  b.SetActive(false);
  // Drops the start-up hooks of both components and b's Disable, leaving just the focus calls to
  // compare.
  log.clear();
  scene.SetFocus(false);
  EXPECT_EQ(log, (Log{"a:Blur"}));
}

TEST(SceneLifecycle, StaleHandleNeverMatchesAReusedSlot) {
  Scene scene;
  Handle<SceneObject> first = scene.CreateObject("first").Self();
  scene.DestroyImmediate(*first.Get());
  // Created right after the first object is gone, so it may take over the same slot; the old
  // handle must still read as empty.
  Handle<SceneObject> second = scene.CreateObject("second").Self();
  EXPECT_FALSE(first.IsAlive());
  EXPECT_TRUE(second.IsAlive());
  EXPECT_EQ(second->Name(), "second");
}

// Only a frame hook: the scene stops asking it for the others, and the rest keep their order.
class FrameOnly : public Component {
 public:
  FrameOnly(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnFrame() override { log_.push_back(name_ + ":Frame"); }

 private:
  Log& log_;
  std::string name_;
};

TEST(SceneLifecycle, FrameHooksKeepStartOrderAroundComponentsWithoutThem) {
  Log log;
  Scene scene;
  scene.CreateObject("a").AddComponent<FrameOnly>(log, "a");
  // A plain Component overrides no hook. It sits between the others to show that leaving it out of
  // the calls does not upset their order.
  scene.CreateObject("quiet").AddComponent<Component>();
  auto& b = scene.CreateObject("b").AddComponent<Recorder>(log, "b");
  scene.CreateObject("c").AddComponent<FrameOnly>(log, "c");
  // Uses up the one-time FirstFrame call, so the two steps after the clear show ordinary frames
  // alone.
  scene.Step(1);
  log.clear();
  scene.Step(2);
  const Log twoFrames{"a:Frame", "b:Frame", "c:Frame", "b:AfterFrame", "a:Frame", "b:Frame", "c:Frame", "b:AfterFrame"};
  EXPECT_EQ(log, twoFrames);
  // Disabled, b misses frames but is called again once enabled, in its place.
  b.SetEnabled(false);
  scene.Step(1);
  b.SetEnabled(true);
  // Drops b's Disable, the frame it missed and its new Enable. No second FirstFrame is expected,
  // since b had already started before it was disabled.
  log.clear();
  scene.Step(1);
  EXPECT_EQ(log, (Log{"a:Frame", "b:Frame", "c:Frame", "b:AfterFrame"}));
}

// Not a Component itself, so finding it through GetComponent takes a cast across to another base
// class.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
// The interface sits after the component in memory: a cast must move the pointer.
class TaggedPart : public Component, public Tagged {};
class Untagged : public Component {};

TEST(SceneComponents, RepeatedLookupsFindTheSameComponentsAndInterfaces) {
  Scene scene;
  SceneObject& tagged = scene.CreateObject("tagged");
  auto& part = tagged.AddComponent<TaggedPart>();
  SceneObject& plain = scene.CreateObject("plain");
  plain.AddComponent<Untagged>();
  // Repeats every lookup, hits and misses alike, so an answer remembered from the first round must
  // agree with a fresh one.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tagged.GetComponent<Tagged>(), static_cast<Tagged*>(&part));
    EXPECT_EQ(tagged.GetComponent<Tagged>()->tag, 7);
    EXPECT_EQ(tagged.GetComponent<Untagged>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Tagged>(), nullptr);
    EXPECT_NE(plain.GetComponent<Untagged>(), nullptr);
    EXPECT_EQ(tagged.GetComponent<Component>(), static_cast<Component*>(&part));
  }
}

TEST(SceneTransform, ParentingKeepsWorldPoseAndComposes) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalEulerDegrees({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  SceneObject& child = scene.CreateObject("child");
  child.SetPosition({4, 5, 6});
  child.SetParent(&parent, true);
  const glm::vec3 p = child.Position();
  EXPECT_NEAR(p.x, 4, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(p.z, 6, 1e-4);
  // The parent's scale is 2, so keeping the world scale of 1 gave the child a local scale of 0.5.
  EXPECT_NEAR(child.LossyScale().x, 1, 1e-5);
  // Local offset (1,0,0) turns by 90 degrees about y and doubles.
  SceneObject& probe = scene.CreateObject("probe", &parent);
  probe.SetLocalPosition({1, 0, 0});
  // Scaled, the offset is (2, 0, 0); the turn about y makes it (0, 0, -2); adding the parent's
  // position (1, 2, 3) gives (1, 2, 1).
  EXPECT_NEAR(probe.Position().x, 1, 1e-4);
  EXPECT_NEAR(probe.Position().z, 3 - 2, 1e-4);
  EXPECT_EQ(parent.FindChild("probe"), &probe);
}

// World transforms are cached: every change up the parents (a move, a re-parent, a destroyed
// parent letting go) must show in the children's world values and move their version on, and a
// change elsewhere must leave them alone.
TEST(SceneTransform, CachedWorldValuesFollowEveryChangeUpTheParents) {
  Scene scene;
  SceneObject& root = scene.CreateObject("root");
  SceneObject& mid = scene.CreateObject("mid", &root);
  SceneObject& leaf = scene.CreateObject("leaf", &mid);
  SceneObject& other = scene.CreateObject("other");
  leaf.SetLocalPosition({1, 0, 0});
  // Works out the world matrix from local matrices alone, with the general matrix product, so it
  // depends neither on the cache nor on the shortened product that fills it.
  const auto fresh = [&](const SceneObject& o) {
    glm::mat4 m = o.LocalMatrix();
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
    return m;
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes build on each other and their order matters: once the leaf has moved to the other
  // parent, root and mid no longer affect it.
  const std::vector<Change> changes{
      {"root moves",
       [&] {
         root.SetLocalPosition({0, 5, 0});
       }},
      {"mid turns",
       [&] {
         mid.SetLocalEulerDegrees({0, 90, 0});
       }},
      {"root scales",
       [&] {
         root.SetLocalScale({2, 2, 2});
       }},
      {"mid is set at a world place",
       [&] {
         mid.SetPosition({3, 3, 3});
       }},
      {"leaf moves to another parent", [&] { leaf.SetParent(&other, false); }},
      {"the new parent turns", [&] { other.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(1, 0, 0))); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    (void)leaf.WorldMatrix();
    // The read above brings the leaf's cache up to date. On a stale cache the marking would stop
    // early and the version would stay as it was.
    const std::uint64_t before = leaf.WorldVersion();
    c.apply();
    EXPECT_NE(leaf.WorldVersion(), before);
    const glm::mat4 expected = fresh(leaf);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(leaf.WorldMatrix()[i][j], expected[i][j], 1e-5f);
    }
    // Position is worked out from the parent's matrix and the local position, a separate path from
    // the leaf's own matrix, so it is compared on its own.
    EXPECT_NEAR(glm::length(leaf.Position() - glm::vec3(expected[3])), 0, 1e-5f);
  }
  // The loop's last reads left the leaf's cache current, so a change that wrongly reached it would
  // raise this number.
  const std::uint64_t settled = leaf.WorldVersion();
  root.SetLocalPosition({9, 9, 9});               // no longer above the leaf
  other.SetLocalPosition(other.LocalPosition());  // no change at all
  EXPECT_EQ(leaf.WorldVersion(), settled);
}

}  // namespace
}  // namespace engine

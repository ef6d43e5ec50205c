/*
 * Steps a real Scene and checks which contact hooks its components hear, in which order and how
 * often. The fixture's Make builds a sphere of radius 1 with a logger on the same object, and the
 * loggers write to one shared log that Take empties between checks. Hooks can also be given
 * follow-up actions, which is how destroying or disabling a collider in the middle of a callback
 * is tried. The overlap tests at the end work without the fixture and judge only by the number of
 * contacts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Logs "name:Phase:other"; a hook reaching a destroyed component shows up in the line.
class ContactLog : public Component {
 public:
  ContactLog(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnContactBegin(Collider& other) override { Add("Begin", other, onBegin); }
  void OnContactStay(Collider& other) override { Add("Stay", other, onStay); }
  void OnContactEnd(Collider& other) override { Add("End", other, onEnd); }
  std::function<void(Collider&)> onBegin, onStay, onEnd;

 private:
  // The line is logged before the follow-up runs, so an end that the follow-up causes lands after
  // the event that caused it.
  void Add(const char* phase, Collider& other, const std::function<void(Collider&)>& then) {
    log_.push_back(name_ + ":" + phase + ":" + other.Object().Name() + (IsAlive() ? "" : ":dead receiver"));
    if (then) then(other);
  }
  // Borrowed from the test, so the log has to outlive the component.
  Log& log_;
  std::string name_;
};

class StepCounter : public Component {
 public:
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

// Runs an action once, from inside a frame (after that frame's physics steps).
class RunInFrame : public Component {
 public:
  std::function<void()> action;
  void OnFrame() override {
    // The action is moved to a local and the member cleared before the call, so later frames find
    // nothing to run and the callable stays alive even if it destroys this component.
    if (auto a = std::move(action)) {
      action = nullptr;
      a();
    }
  }
};

class PhysicsContacts : public ::testing::Test {
 protected:
  Log log;  // before the scene: its teardown still reports ends
  Scene scene;

  // Two of these spheres at scale 1 touch when their centres are less than 2 apart; the positions
  // in the tests are chosen around that number.
  SceneObject& Make(const std::string& name, glm::vec3 at, bool trigger, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.SetLocalPosition(at);
    o.AddComponent<SphereCollider>(1.0f).isTrigger = trigger;
    o.AddComponent<ContactLog>(log, name);
    return o;
  }
  // The swap leaves the shared log empty, so each expectation covers only what happened since the
  // last Take.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
};

TEST_F(PhysicsContacts, BeginOnceStayEveryStepEndOnLeaving) {
  SceneObject& zone = Make("zone", {0, 0, 0}, true);
  // This logger sits between two enabled ones and must stay silent; "zone-off" appears in none of
  // the expected lines.
  zone.AddComponent<ContactLog>(log, "zone-off").SetEnabled(false);
  zone.AddComponent<ContactLog>(log, "zone-2");
  SceneObject& ball = Make("ball", {5, 0, 0}, false);
  auto& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
  // The centres are 5 apart and the radii add up to 2, so nothing may be reported yet.
  scene.Step(3, 0.02f);
  EXPECT_EQ(Take(), Log{});

  ball.SetLocalPosition({1.5f, 0, 0});
  const int before = counter.steps;
  // The steps are counted rather than assumed, because the number that fits in six frames depends
  // on time carried over between frames.
  scene.Step(6, 0.03f);  // one or two steps a frame
  const int steps = counter.steps - before;
  // Eight steps in six frames mean that at least one frame ran two, so the check below proves a
  // stay for each step and not just for each frame.
  ASSERT_GE(steps, 8);
  // The step that begins the contact also sends its first stay, so there are as many rounds of
  // stays as steps. Within a round the zone's loggers come first, then the ball's.
  Log expected = {"zone:Begin:ball", "zone-2:Begin:ball", "ball:Begin:zone"};
  for (int i = 0; i < steps; ++i) {
    expected.insert(expected.end(), {"zone:Stay:ball", "zone-2:Stay:ball", "ball:Stay:zone"});
  }
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(scene.Physics().ContactCount(), 1u);

  // At 2.5 apart the spheres no longer touch. Three steps follow, yet each side hears one end and
  // no further stay.
  ball.SetLocalPosition({2.5f, 0, 0});
  scene.Step(3, 0.02f);
  EXPECT_EQ(Take(), (Log{"zone:End:ball", "zone-2:End:ball", "ball:End:zone"}));
  EXPECT_EQ(scene.Physics().ContactCount(), 0u);
}

TEST_F(PhysicsContacts, OnlyPairsWithATriggerOnDifferentObjectsAndLayersThatMeetReport) {
  // The two solids are 1 apart and overlap, but neither is a trigger, so they stay silent until
  // the flag is set further down.
  SceneObject& solid = Make("solid-a", {0, 0, 0}, false);
  Make("solid-b", {1, 0, 0}, false);
  // The sphere is a trigger and overlaps the box, so only their shared object keeps this pair from
  // reporting.
  Make("self", {10, 0, 0}, true).AddComponent<BoxCollider>();
  SceneObject& one = Make("layer-1", {20, 0, 0}, true);
  SceneObject& two = Make("layer-2", {21, 0, 0}, true);
  one.SetLayer(1);
  two.SetLayer(2);
  scene.Physics().SetLayerCollision(1, 2, false);
  // Set as (1, 2) and asked as (2, 1): the order of the two layers must not matter.
  EXPECT_FALSE(scene.Physics().LayersCollide(2, 1));
  scene.Step(3, 0.02f);
  EXPECT_EQ(Take(), Log{});

  scene.Physics().SetLayerCollision(2, 1, true);
  scene.Step(1, 0.02f);
  EXPECT_EQ(Take(),
            (Log{"layer-1:Begin:layer-2", "layer-2:Begin:layer-1", "layer-1:Stay:layer-2", "layer-2:Stay:layer-1"}));

  // Nothing moves: a new layer or a new trigger flag alone ends or starts the pair.
  scene.Physics().SetLayerCollision(1, 3, false);
  // Layer 3 was barred from layer 1 just before, so this change alone has to end the contact.
  two.SetLayer(3);
  scene.Step(1, 0.02f);
  EXPECT_EQ(Take(), (Log{"layer-1:End:layer-2", "layer-2:End:layer-1"}));
  two.SetLayer(2);
  solid.GetComponent<SphereCollider>()->isTrigger = true;
  scene.Step(1, 0.02f);
  // Two pairs start in the same step: every begin is delivered before the first stay, and the pair
  // of the objects made first leads in both rounds.
  EXPECT_EQ(Take(),
            (Log{"solid-a:Begin:solid-b", "solid-b:Begin:solid-a", "layer-1:Begin:layer-2", "layer-2:Begin:layer-1",
                 "solid-a:Stay:solid-b", "solid-b:Stay:solid-a", "layer-1:Stay:layer-2", "layer-2:Stay:layer-1"}));
}

// However the ball leaves, the zone hears one end at once and the ball's side hears nothing.
TEST_F(PhysicsContacts, EndsWhenAColliderLeavesTheWorld) {
  // The ball hangs below a holder object, so a way can also act on its parent.
  struct Way {
    const char* name;
    std::function<void(Scene&, SceneObject& ball)> leave;
  };
  const std::vector<Way> ways = {
      {"collider disabled", [](Scene&, SceneObject& b) { b.GetComponent<SphereCollider>()->SetEnabled(false); }},
      {"object deactivated", [](Scene&, SceneObject& b) { b.SetActive(false); }},
      {"parent deactivated", [](Scene&, SceneObject& b) { b.Parent()->SetActive(false); }},
      {"object destroyed now", [](Scene& s, SceneObject& b) { s.DestroyImmediate(b); }},
      {"object destroyed at the frame's end", [](Scene& s, SceneObject& b) { s.Destroy(b); }},
      {"parent destroyed at the frame's end", [](Scene& s, SceneObject& b) { s.Destroy(*b.Parent()); }},
      {"collider destroyed now",
       [](Scene& s, SceneObject& b) { s.DestroyImmediate(*b.GetComponent<SphereCollider>()); }},
      {"collider destroyed at the frame's end",
       [](Scene& s, SceneObject& b) { s.Destroy(*b.GetComponent<SphereCollider>()); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Lives outside the inner block, so it outlasts the scene of this pass.
    Log wayLog;
    {
      Scene s;
      SceneObject& zone = s.CreateObject("zone");
      zone.AddComponent<SphereCollider>(1.0f).isTrigger = true;
      zone.AddComponent<ContactLog>(wayLog, "zone");
      SceneObject& holder = s.CreateObject("holder");
      SceneObject& ball = s.CreateObject("ball", &holder);
      // One unit from the zone, so the two overlap from the first step.
      ball.SetLocalPosition({1, 0, 0});
      ball.AddComponent<SphereCollider>(1.0f);
      ball.AddComponent<ContactLog>(wayLog, "ball");
      auto& run = s.CreateObject("runner").AddComponent<RunInFrame>();
      s.Step(2, 0.02f);
      // Drops the begin and the stays of the two opening steps, leaving only what the next frame
      // adds.
      wayLog.clear();

      // Running the leave inside the frame lets one expectation fit both kinds of destruction:
      // those at once and those held until the frame's end are both done when Step returns.
      run.action = [&] { way.leave(s, ball); };
      s.Step(1, 0.02f);
      // The frame's step came first, then the leave.
      EXPECT_EQ(wayLog, (Log{"zone:Stay:ball", "ball:Stay:zone", "zone:End:ball"}));
      EXPECT_EQ(s.Physics().ContactCount(), 0u);
      wayLog.clear();
      // The end must not be repeated, and no stay may follow it.
      s.Step(3, 0.02f);
      EXPECT_EQ(wayLog, Log{});
    }
  }
}

// A pair whose bounds already overlap, apart and resting, comes to touch by each kind of change;
// a ray cast between the change and the step reads the change first.
TEST_F(PhysicsContacts, RestingPairBeginsWhenEitherSideChanges) {
  struct Way {
    const char* name;
    std::function<void(SceneObject& ball)> change;
  };
  // The pair starts 2.26 apart with radii adding up to 2. Growing the ball to 1.5, or scaling its
  // parent by 1.5, raises the sum to 2.5 without moving the ball's centre; the other two ways
  // bring the centres closer.
  const std::vector<Way> ways = {
      {"moved",
       [](SceneObject& b) {
         // The ball's world position becomes (1.2, 1.2, 0), which is 1.70 from the zone and so
         // within 2.
         b.SetLocalPosition({-0.4f, -0.4f, 0});
       }},
      {"grown", [](SceneObject& b) { b.GetComponent<SphereCollider>()->radius = 1.5f; }},
      {"centre shifted",
       [](SceneObject& b) {
         // The sphere's centre lands at (1.3, 1.3, 0), 1.84 from the zone, while the object itself
         // stays put.
         b.GetComponent<SphereCollider>()->center = {-0.3f, -0.3f, 0};
       }},
      {"parent scaled", [](SceneObject& b) { b.Parent()->SetLocalScale(glm::vec3(1.5f)); }},
  };
  for (const Way& way : ways) {
    for (bool cast : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (cast ? ", ray cast between" : ""));
      SceneObject& zone = Make("zone", {0, 0, 0}, true);
      SceneObject& holder = scene.CreateObject("holder");
      // On each of x and y the ball's box spans 0.6 to 2.6 and the zone's reaches 1, so the boxes
      // overlap while the spheres do not. No new overlap of bounds can therefore announce the
      // later touch.
      holder.SetLocalPosition({1.6f, 1.6f, 0});  // 2.26 apart, radius 1 each
      SceneObject& ball = Make("ball", {0, 0, 0}, false, &holder);
      scene.Step(3, 0.02f);
      EXPECT_EQ(Take(), Log{});
      way.change(ball);
      // The hit is ignored. What counts is that the cast has already taken in the change, and the
      // step after it must still notice that the pair needs testing again.
      if (cast) scene.Physics().Raycast({{0, 10, 0}, {0, -1, 0}}, 100);
      scene.Step(1, 0.02f);
      EXPECT_EQ(Take(), (Log{"zone:Begin:ball", "ball:Begin:zone", "zone:Stay:ball", "ball:Stay:zone"}));
      // The fixture's scene serves every pass, so both objects go before the next pair is made,
      // and the Take below drops whatever their removal logged.
      scene.DestroyImmediate(zone);
      scene.DestroyImmediate(holder);
      Take();
    }
  }
}

// The broad phase may hold bounds larger than a moving collider's: a collider paired afresh (a new
// layer) that then moves a little still meets what it reaches.
TEST_F(PhysicsContacts, ColliderMovedAfterANewLayerMeetsWhatItReaches) {
  // With radii 2 and 1 the pair meets below 3 apart: 4 and 3.3 are clear, 2.85 overlaps by 0.15.
  Make("zone", {0, 0, 0}, true).GetComponent<SphereCollider>()->radius = 2;
  SceneObject& ball = Make("ball", {4, 0, 0}, false);
  scene.Step(2, 0.02f);
  ball.SetLocalPosition({3.3f, 0, 0});
  scene.Step(2, 0.02f);
  EXPECT_EQ(Take(), Log{});
  // Takes one change that makes pairs be worked out again, lets a step absorb it, then moves the
  // ball by only 0.45 and expects a full begin.
  const auto meets = [&](const char* how, const std::function<void()>& repair) {
    SCOPED_TRACE(how);
    repair();
    scene.Step(1, 0.02f);
    ball.SetLocalPosition({2.85f, 0, 0});
    scene.Step(1, 0.02f);
    EXPECT_EQ(Take(), (Log{"zone:Begin:ball", "ball:Begin:zone", "zone:Stay:ball", "ball:Stay:zone"}));
    // Back out of reach, so the next call starts from a separated pair; the end this causes is
    // thrown away.
    ball.SetLocalPosition({3.3f, 0, 0});
    scene.Step(2, 0.02f);
    Take();
  };
  meets("its own layer", [&] { ball.SetLayer(1); });
  // The ball is on layer 1 by now, so this rule does not concern it, and its contact must still be
  // found.
  meets("a layer pair of others", [&] { scene.Physics().SetLayerCollision(5, 6, false); });
}

TEST_F(PhysicsContacts, ReturningColliderBeginsAgain) {
  Make("zone", {0, 0, 0}, true);
  SceneObject& ball = Make("ball", {1, 0, 0}, false);
  scene.Step(1, 0.02f);
  ball.SetActive(false);
  // Throws away the first contact and the end caused by the deactivation, so what follows shows a
  // fresh begin and not just resumed stays.
  Take();
  ball.SetActive(true);
  scene.Step(1, 0.02f);
  EXPECT_EQ(Take(), (Log{"zone:Begin:ball", "ball:Begin:zone", "zone:Stay:ball", "ball:Stay:zone"}));
}

TEST_F(PhysicsContacts, CallbackDestroyingTheOtherColliderEndsItsContactsSafely) {
  SceneObject& zone = Make("zone", {0, 0, 0}, true);
  Make("ball", {1, 0, 0}, false);
  // The ball's object goes while the begin of its own pair is still being delivered.
  zone.GetComponent<ContactLog>()->onBegin = [&](Collider& other) { scene.DestroyImmediate(other.Object()); };
  scene.Step(3, 0.02f);
  // The zone's end comes at once, the ball never hears the begin it was due, and no stay follows
  // for either.
  EXPECT_EQ(Take(), (Log{"zone:Begin:ball", "zone:End:ball"}));
  EXPECT_EQ(scene.Physics().ContactCount(), 0u);
}

// Two balls enter in the same step; the first one's begin destroys the second before the second's
// begin is delivered: that pair never started, so nobody hears of it.
TEST_F(PhysicsContacts, PairEndedBeforeItsBeginIsNeverReported) {
  Make("zone", {0, 0, 0}, true);
  SceneObject& first = Make("first", {1, 0, 0}, false);
  SceneObject& second = Make("second", {-1, 0, 0}, false);
  // By now the zone has heard the first ball's begin, but the second pair's begin is still waiting
  // its turn.
  first.GetComponent<ContactLog>()->onBegin = [&](Collider&) { scene.DestroyImmediate(second); };
  scene.Step(2, 0.02f);
  // Two steps give two rounds of stays for the first pair, with no line for the second.
  EXPECT_EQ(Take(), (Log{"zone:Begin:first", "first:Begin:zone", "zone:Stay:first", "first:Stay:zone",
                         "zone:Stay:first", "first:Stay:zone"}));
}

// A stay that disables a third collider and then destroys its own: the ball still gets the stay
// that was under way, then its end; the zone, gone from the world, hears no end for the third.
TEST_F(PhysicsContacts, CallbackDestroyingItsOwnSideAndDisablingAnother) {
  SceneObject& zone = Make("zone", {0, 0, 0}, true);
  Make("ball", {1, 0, 0}, false);
  SceneObject& other = Make("other", {-1, 0, 0}, false);
  scene.Step(1, 0.02f);
  Take();
  // The order matters: the third collider leaves while the zone's is still in the world, then the
  // zone's own collider goes at once, although its object is only marked for the frame's end.
  zone.GetComponent<ContactLog>()->onStay = [&](Collider&) {
    other.GetComponent<SphereCollider>()->SetEnabled(false);
    scene.Destroy(zone);
    scene.DestroyImmediate(*zone.GetComponent<SphereCollider>());
  };
  scene.Step(3, 0.02f);
  EXPECT_EQ(Take(), (Log{"zone:Stay:ball", "ball:Stay:zone", "ball:End:zone"}));
  EXPECT_EQ(scene.Physics().ContactCount(), 0u);
  // Only the ball's collider is left: the zone's is destroyed, and a disabled one does not count.
  EXPECT_EQ(scene.Physics().ColliderCount(), 1u);
}

// Each pair of shapes overlaps when 0.05 of their widths meet and not when 0.05 apart, at the
// game's small scales too (Bullet's margins must not round the shapes off).
TEST(PhysicsOverlap, EveryPairOfShapesMeetsAtItsSurface) {
  using Make = std::function<Collider&(SceneObject&)>;
  // Each shape is 1 wide along x, the line on which the pair is set apart, so two of them just
  // touch with their centres 1 apart.
  const std::vector<std::pair<const char*, Make>> shapes = {
      {"sphere", [](SceneObject& o) -> Collider& { return o.AddComponent<SphereCollider>(0.5f); }},
      {"box", [](SceneObject& o) -> Collider& { return o.AddComponent<BoxCollider>(glm::vec3(1, 1, 1)); }},
      {"cylinder", [](SceneObject& o) -> Collider& { return o.AddComponent<CylinderCollider>(0.5f, 1.0f); }},
      {"cylinder on z",
       [](SceneObject& o) -> Collider& {
         return o.AddComponent<CylinderCollider>(0.5f, 1.0f, CylinderCollider::Axis::Z);
       }},
  };
  for (float scale : {1.0f, 0.1f}) {
    for (const auto& [nameA, makeA] : shapes) {
      for (const auto& [nameB, makeB] : shapes) {
        for (float gap : {-0.05f, 0.05f}) {
          SCOPED_TRACE(::testing::Message() << nameA << " / " << nameB << " scale " << scale << " gap " << gap);
          Scene scene;
          SceneObject& a = scene.CreateObject("a");
          SceneObject& b = scene.CreateObject("b");
          a.SetLocalScale(glm::vec3(scale));
          b.SetLocalScale(glm::vec3(scale));
          // At scale 0.1 a gap of -0.05 puts b at 0.095, an overlap of 0.005, and a gap of 0.05
          // puts it at 0.105, just clear.
          b.SetLocalPosition({(1 + gap) * scale, 0, 0});
          makeA(a).isTrigger = true;
          makeB(b);
          scene.Step(1, 0.02f);
          EXPECT_EQ(scene.Physics().ContactCount(), gap < 0 ? 1u : 0u);
        }
      }
    }
  }
}

TEST(PhysicsOverlap, ShapeInsideAnotherOverlaps) {
  Scene scene;
  // The box reaches 5 each way from the origin, so neither small shape comes near its faces; a
  // test of surfaces alone would miss both.
  scene.CreateObject("room").AddComponent<BoxCollider>(glm::vec3(10, 10, 10)).isTrigger = true;
  scene.CreateObject("pebble").AddComponent<CylinderCollider>(0.1f, 0.2f);
  scene.CreateObject("marble").AddComponent<SphereCollider>(0.1f).Object().SetLocalPosition({3, 3, 3});
  scene.Step(1, 0.02f);
  // One contact for each small shape with the room. The two small ones are not triggers and do not
  // touch each other.
  EXPECT_EQ(scene.Physics().ContactCount(), 2u);
}

}  // namespace
}  // namespace engine

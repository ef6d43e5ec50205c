/*
 * Checks that a click by name and a click by pointer reach a button under matching conditions, and
 * that points over the interface are told apart from points beside it. Each test builds its own
 * ButtonScene, changes the button, its panel, its group or the root, and then compares the
 * returned result or the click counter. Pointer events are queued on the scene's input and take
 * effect when the scene steps.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/group.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/ui_test_scene.h"

namespace engine::ui {
namespace {

// A panel holding a button "Get" with a label child; the button counts its clicks.
struct ButtonScene : UiTestScene {
  // Members are initialised in the order they are declared, so the panel must stay above the
  // button and the button above its caption: each is passed as the parent of the next.
  SceneObject& panel = Make("Panel", NodeDef::Pinned({0.5f, 0.5f}, {400, 300}));
  Group& group = panel.AddComponent<Group>();
  SceneObject& buttonObject = Make("Get", NodeDef::Pinned({0.5f, 0.5f}, {200, 80}), &panel);
  Button& button = buttonObject.AddComponent<Button>();
  SceneObject& caption = Make("Caption", NodeDef::Fill(), &buttonObject);
  int clicks = 0;

  ButtonScene() {
    panel.AddComponent<Panel>();
    buttonObject.AddComponent<Panel>(Color{0.2f, 0.5f, 0.9f, 1});
    caption.AddComponent<Label>("Get");
    // The handler captures this fixture by address, so a ButtonScene must not be copied or moved
    // once it is built.
    button.onClick.Add([this] { ++clicks; });
    scene.Step(1);
  }
};

TEST(ClickByName, RunsTheHandlerOnlyWhenTheButtonCanTakeAClick) {
  struct Case {
    const char* what;
    void (*prepare)(ButtonScene&);
    ClickResult expected;
  };
  // Opacity 0 lies below kHiddenOpacity and hides the button, while 0.2 lies above it, so a group
  // that is still fading in already takes clicks.
  const Case cases[] = {
      {"shown and interactable", [](ButtonScene&) {}, ClickResult::Clicked},
      {"not interactable", [](ButtonScene& s) { s.button.interactable = false; }, ClickResult::NotInteractable},
      {"component disabled", [](ButtonScene& s) { s.button.SetEnabled(false); }, ClickResult::Hidden},
      {"object inactive", [](ButtonScene& s) { s.buttonObject.SetActive(false); }, ClickResult::Hidden},
      {"parent inactive", [](ButtonScene& s) { s.panel.SetActive(false); }, ClickResult::Hidden},
      {"group at opacity 0", [](ButtonScene& s) { s.group.opacity = 0; }, ClickResult::Hidden},
      {"group fading in", [](ButtonScene& s) { s.group.opacity = 0.2f; }, ClickResult::Clicked},
      {"group not interactable", [](ButtonScene& s) { s.group.interactable = false; }, ClickResult::NotInteractable},
      {"root disabled", [](ButtonScene& s) { s.root.SetEnabled(false); }, ClickResult::Hidden},
      {"destroyed", [](ButtonScene& s) { s.scene.DestroyImmediate(s.buttonObject); }, ClickResult::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, since a change such as destroying the button cannot be undone for
    // the next one.
    ButtonScene s;
    c.prepare(s);
    const ClickResult result = ClickByName(s.scene, "Get");
    EXPECT_EQ(result, c.expected) << ToString(result);
    // The counter is checked beside the result, so a refusal that still ran the handler, or a
    // success that did not, fails too.
    EXPECT_EQ(s.clicks, c.expected == ClickResult::Clicked ? 1 : 0);
  }
}

TEST(ClickByName, UnknownNamesAndObjectsWithoutAControlAreNotFound) {
  ButtonScene s;
  EXPECT_EQ(ClickByName(s.scene, "Nope"), ClickResult::NotFound);
  // The caption sits inside the button, but a click by name does not climb to the control above it
  // as a pointer click does.
  EXPECT_EQ(ClickByName(s.scene, "Caption"), ClickResult::NotFound);
  EXPECT_EQ(s.clicks, 0);
}

TEST(PointerClicks, APressAndReleaseOnTheButtonClicksIt) {
  ButtonScene s;
  s.Tap({500, 500});
  EXPECT_EQ(s.clicks, 1);
  // The button spans 460..540 in y, so 560 misses it by 20 units and the count stays at 1.
  s.Tap({500, 560});  // on the panel, beside the button
  EXPECT_EQ(s.clicks, 1);
}

TEST(PointerClicks, ReleasingElsewhereCancelsTheClick) {
  ButtonScene s;
  s.scene.GetInput().QueuePointerDown({500, 500});
  // Press and release go into separate steps so that the pressed control can be observed between
  // them.
  s.scene.Step(1);
  EXPECT_EQ(s.root.PressedControl(), &s.button);
  s.scene.GetInput().QueuePointerMove({900, 900});
  s.scene.GetInput().QueuePointerUp({900, 900});
  s.scene.Step(1);
  EXPECT_EQ(s.clicks, 0);
  // The pressed control is forgotten even though no click came of it, so it cannot leak into the
  // next press.
  EXPECT_EQ(s.root.PressedControl(), nullptr);
}

TEST(PointerClicks, HiddenOrBlockedButtonsTakeNoClicks) {
  {
    ButtonScene s;
    s.group.opacity = 0;
    s.Tap({500, 500});
    EXPECT_EQ(s.clicks, 0);
  }
  {
    // A panel over the button catches the pointer first.
    ButtonScene s;
    SceneObject& cover = s.Make("Cover", NodeDef::Fill());
    cover.AddComponent<Panel>();
    s.Tap({500, 500});
    EXPECT_EQ(s.clicks, 0);
    // A label does not catch the pointer: the click goes through it to the button.
    cover.GetComponent<Panel>()->SetEnabled(false);
    // A label's constructor turns pointerTarget off, which is what lets the tap through here.
    cover.AddComponent<Label>("over it all");
    s.Tap({500, 500});
    EXPECT_EQ(s.clicks, 1);
  }
}

TEST(PointerOverInterface, TrueOverAVisiblePanelAndFalseBesideIt) {
  ButtonScene s;
  // The panel spans 300..700 x 350..650.
  struct Case {
    glm::vec2 point;
    bool over;
  };
  // The point at x = 700 is exactly 300 + 400 and counts as outside: the right edge does not
  // belong to the rectangle.
  for (const Case& c : {Case{{500, 500}, true}, Case{{310, 360}, true}, Case{{290, 500}, false},
                        Case{{500, 660}, false}, Case{{700, 500}, false}, Case{{10, 10}, false}}) {
    EXPECT_EQ(IsPointerOverInterface(s.scene, c.point), c.over) << c.point.x << "," << c.point.y;
  }
  // No step runs between these changes and the questions, so the answers have to follow the
  // current state of the group.
  s.group.opacity = 0;
  EXPECT_FALSE(IsPointerOverInterface(s.scene, {500, 500}));
  s.group.opacity = 1;
  s.group.blocksPointer = false;
  EXPECT_FALSE(IsPointerOverInterface(s.scene, {500, 500}));
}

TEST(PointerOverInterface, ReachesTheInputBeforeGameCodeRuns) {
  ButtonScene s;
  bool seen = false;
  struct Probe : Component {
    bool* seen;
    explicit Probe(bool* s) : seen(s) {}
    void OnFrame() override { *seen = GetScene().GetInput().PointerOverInterface(); }
  };
  s.scene.CreateObject("game").AddComponent<Probe>(&seen);
  s.scene.GetInput().QueuePointerDown({500, 500});
  // Updated before the step, so that OnFrame reads the flag for this pointer position during the
  // same step.
  UpdatePointerOverInterface(s.scene, {500, 500});
  s.scene.Step(1);
  EXPECT_TRUE(seen);
  s.scene.GetInput().QueuePointerUp({20, 20});
  UpdatePointerOverInterface(s.scene, {20, 20});
  s.scene.Step(1);
  EXPECT_FALSE(seen);
}

}  // namespace
}  // namespace engine::ui

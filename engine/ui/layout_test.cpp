/*
 * Checks where interface objects land in pixels by building small scenes and comparing the answers
 * with rectangles worked out by hand. UiTestScene gives a root that fills a 1000 x 1000 screen at
 * scale 1, so interface units and pixels agree until a test changes the area or a local scale.
 * Several tests move, scale or fade an object and ask again at once, without running a frame.
 * ScreenRectOf and LayoutInterface must therefore reflect the objects as they are now, not a
 * layout kept from before the change.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/ui/group.h"
#include "engine/ui/overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_test_scene.h"

namespace engine::ui {
namespace {

// The rectangles come out of float arithmetic, so each side may be off by a thousandth of a pixel.
void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(Layout, AnchorsPivotAndOffsetPlaceARectInItsParent) {
  UiTestScene s;
  struct Case {
    const char* what;
    NodeDef def;
    ScreenRect expected;
  };
  // The anchor is also the pivot, so the rectangle's own bottom-right corner is what gets pulled
  // in: the right edge lands at 1000 - 10 = 990 and the left at 890, the bottom at 980 and the top
  // at 930.
  NodeDef bottomRight = NodeDef::Pinned({1, 1}, {100, 50}, {-10, -20});
  NodeDef stretchTop;  // full width, 80 high, along the top edge
  stretchTop.anchorMin = {0, 0};
  stretchTop.anchorMax = {1, 0};
  stretchTop.pivot = {0.5f, 0};
  // Size adds to the span between the anchors: 1000 - 40 = 960 wide, centred by the pivot and so
  // starting at 20. Both anchors have y = 0, so the height is just the 80.
  stretchTop.size = {-40, 80};
  const Case cases[] = {
      {"centred", NodeDef::Pinned({0.5f, 0.5f}, {200, 100}), {400, 450, 200, 100}},
      {"top-left with offset", NodeDef::Pinned({0, 0}, {100, 100}, {30, 40}), {30, 40, 100, 100}},
      {"bottom-right, pulled in", bottomRight, {890, 930, 100, 50}},
      {"fill with margin", NodeDef::Fill(25), {25, 25, 950, 950}},
      {"stretched along the top", stretchTop, {20, 0, 960, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = s.Make(c.what, c.def);
    const ScreenRect r = ScreenRectOf(o);
    ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST(Layout, ChildrenFollowTheirParentsPositionAndScale) {
  UiTestScene s;
  SceneObject& parent = s.Make("parent", NodeDef::Pinned({0.5f, 0.5f}, {400, 200}));
  SceneObject& child = s.Make("child", NodeDef::Pinned({0, 0}, {100, 50}), &parent);
  // The parent's top-left corner is at 500 - 200 = 300 and 500 - 100 = 400, and the child is
  // pinned to it.
  ExpectRect(ScreenRectOf(child), 300, 400, 100, 50);
  parent.SetLocalPosition({100, -50, 0});
  ExpectRect(ScreenRectOf(child), 400, 350, 100, 50);
  // Scaling the parent by 2 round its centre (600, 450) doubles the child's distance from it.
  parent.SetLocalScale({2, 2, 1});
  // Half of the doubled size is 400 x 200, so the corner is at 600 - 400 = 200 and 450 - 200 =
  // 250. The child sits on that corner and doubles in size with it.
  ExpectRect(ScreenRectOf(parent), 200, 250, 800, 400);
  ExpectRect(ScreenRectOf(child), 200, 250, 200, 100);
  // Scale 0 (a hint shrunk away) leaves nothing to hit.
  parent.SetLocalScale({0, 0, 1});
  EXPECT_EQ(ScreenRectOf(child).width, 0);
}

TEST(Layout, TheReferenceResolutionScalesWithTheWindow) {
  // A portrait layout of 1080 x 1920 on screens of other shapes and sizes.
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  // In the last case the width ratio is 2 and the height ratio 1, so the scale is exp(0.5 * ln 2 +
  // 0.5 * ln 1), about 1.414, where a plain average would give 1.5.
  const Case cases[] = {
      {{540, 960}, 0.5f, 0.5f},  // same shape, half size
      {{1080, 1920}, 0.0f, 1.0f},
      {{2160, 1920}, 0.0f, 2.0f},             // by width
      {{2160, 1920}, 1.0f, 1.0f},             // by height
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},  // between, in log space
  };
  for (const Case& c : cases) {
    Scene scene;
    SceneObject& rootObject = scene.CreateObject("root");
    rootObject.AddComponent<Root>(glm::vec2(1080, 1920), c.match);
    SceneObject& bar = CreateNode(scene, "bar", &rootObject, NodeDef::Pinned({0.5f, 1}, {500, 100}));
    SetScreenSize(scene, c.screen);
    const ScreenRect r = ScreenRectOf(bar);
    EXPECT_NEAR(r.width, 500 * c.scale, 1e-2f);
    EXPECT_NEAR(r.height, 100 * c.scale, 1e-2f);
    // Pinned to the bottom centre whatever the scale.
    EXPECT_NEAR(r.x + r.width / 2, c.screen.x / 2, 1e-2f);
    EXPECT_NEAR(r.y + r.height, c.screen.y, 1e-2f);
  }
}

TEST(Layout, ARootKeptToAnAreaPlacesItsTreeThereAndItsOverlaysOnTheWholeScreen) {
  UiTestScene s;
  SceneObject& corner = s.Make("corner", NodeDef::Pinned({1, 1}, {100, 50}));
  SceneObject& backdrop = s.Make("backdrop", NodeDef::Fill());
  backdrop.AddComponent<Overlay>();
  SceneObject& card = s.Make("card", NodeDef::Pinned({0.5f, 0.5f}, {200, 100}), &backdrop);
  // The right quarter of the screen, scaled by its width: 250 pixels for 1000 units.
  s.root.area = {0.75f, 0, 0.25f, 1};
  EXPECT_FLOAT_EQ(s.root.ScreenScale(), 0.25f);
  // The area's bottom-right corner is the screen's, and 100 x 50 units at scale 0.25 are 25 x 12.5
  // pixels, which leaves 975 and 987.5.
  ExpectRect(ScreenRectOf(corner), 975, 987.5f, 25, 12.5f);
  ExpectRect(ScreenRectOf(backdrop), 0, 0, 1000, 1000);
  // An overlay changes the rectangle its children are placed in but not their scale: the card is
  // centred on the whole screen, yet its 200 x 100 units still become 50 x 25 pixels.
  ExpectRect(ScreenRectOf(card), 475, 487.5f, 50, 25);
}

TEST(Layout, GroupsMultiplyOpacityAndHideAtZero) {
  UiTestScene s;
  SceneObject& outer = s.Make("outer", NodeDef::Fill());
  outer.AddComponent<Group>(0.5f);
  SceneObject& inner = s.Make("inner", NodeDef::Fill(), &outer);
  Group& innerGroup = inner.AddComponent<Group>(0.5f);
  SceneObject& leaf = s.Make("leaf", NodeDef::Fill(), &inner);
  auto find = [&](const SceneObject& o) -> const LayoutItem* {
    // Static because the returned pointer points into it and must outlive the call. The next call
    // replaces the contents, so a result is good only until then.
    static std::vector<LayoutItem> items;
    items = LayoutInterface(s.scene);
    for (const LayoutItem& i : items) {
      if (i.object == &o) return &i;
    }
    return nullptr;
  };
  ASSERT_NE(find(leaf), nullptr);
  EXPECT_FLOAT_EQ(find(leaf)->opacity, 0.25f);
  EXPECT_FLOAT_EQ(StateOf(leaf).opacity, 0.25f);
  // Opacity 0 hides the group's own object as well as what is below it. The outer group keeps its
  // 0.5 and stays in the layout.
  innerGroup.opacity = 0;
  EXPECT_EQ(find(leaf), nullptr);
  EXPECT_EQ(find(inner), nullptr);
  EXPECT_NE(find(outer), nullptr);
  EXPECT_FALSE(StateOf(leaf).Visible());
}

TEST(Layout, AWorldRootHangsAtItsObjectSeenThroughTheCamera) {
  Scene scene;
  SceneObject& eye = scene.CreateObject("camera");
  Camera& camera = eye.AddComponent<Camera>();
  eye.SetPosition({0, 0, -10});  // looking along +z at the origin
  SceneObject& label = scene.CreateObject("money text");
  Root& root = label.AddComponent<Root>(glm::vec2(200, 100));
  root.space = RootSpace::World;
  // The root's 100 units of height span one world unit, so its 200 units of width span two.
  root.worldHeight = 1;
  SetScreenSize(scene, {1280, 720});
  label.SetPosition({0, 0, 0});
  ScreenRect r = ScreenRectOf(label);
  EXPECT_NEAR(r.Center().x, 640, 0.01f);
  EXPECT_NEAR(r.Center().y, 360, 0.01f);
  // One world unit at distance 10 with a 60 degree view of 720 pixels.
  const float unit = 360 / (10 * std::tan(glm::radians(30.0f)));
  // Half the view, 360 pixels, covers 10 * tan(30 degrees), about 5.77 world units, so one unit is
  // about 62.4 pixels high and the label about 124.7 wide.
  EXPECT_NEAR(r.height, unit, 0.05f);
  EXPECT_NEAR(r.width, unit * 2, 0.05f);
  label.SetPosition({0, 0, -20});  // behind the camera: not shown
  EXPECT_EQ(ScreenRectOf(label).width, 0);
  (void)camera;
}

}  // namespace
}  // namespace engine::ui

/*
 * Checks the free rectangle against layouts worked out by hand on a 1000 x 1000 screen, and the
 * standing rectangles against pieces pinned in a scene. The second test covers hidden, faded and
 * scaled pieces, which still take their room, and overlays and other roots, which do not.
 */
#include "engine/ui/free_screen_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/group.h"
#include "engine/ui/overlay.h"
#include "engine/ui/ui_test_scene.h"

namespace engine::ui {
namespace {

TEST(LargestFreeRect, TheRoomLeftBesideTheTakenRectsForAShape) {
  const ScreenRect screen{0, 0, 1000, 1000};
  struct Case {
    const char* what;
    std::vector<ScreenRect> taken;
    float aspect;
    ScreenRect expected;
  };
  // For aspect 4, the gap between the pieces fits min(1000 / 4, 400) = 250 and the side strip only
  // min(300 / 4, 1000) = 75, so the gap wins.
  const Case cases[] = {
      {"nothing taken", {}, 1, screen},
      {"bars along the top and bottom", {{0, 0, 1000, 200}, {0, 900, 1000, 100}}, 1, {0, 200, 1000, 700}},
      {"a column at the right", {{700, 0, 300, 1000}}, 0.5f, {0, 0, 700, 1000}},
      // Narrow pieces in the middle of the bars: a tall shape fits best beside them, a wide one between.
      {"a tall shape beside centred pieces", {{300, 0, 400, 400}, {300, 800, 400, 200}}, 0.2f, {0, 0, 300, 1000}},
      {"a wide shape between them", {{300, 0, 400, 400}, {300, 800, 400, 200}}, 4, {0, 400, 1000, 400}},
      {"pieces off the screen are ignored", {{-500, -500, 400, 400}}, 1, screen},
      {"touching edges do not meet", {{0, 0, 500, 1000}, {500, 0, 500, 500}}, 1, {500, 500, 500, 500}},
      {"all taken", {{0, 0, 1000, 1000}}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect got = LargestFreeRect(screen, c.taken, c.aspect);
    EXPECT_EQ(got, c.expected);
    // Tests the promise itself, apart from the expected numbers. The empty result of the last case
    // passes because its zero width reaches into nothing.
    for (const ScreenRect& t : c.taken) {
      const bool meets =
          got.x < t.x + t.width && t.x < got.x + got.width && got.y < t.y + t.height && t.y < got.y + got.height;
      EXPECT_FALSE(meets);
    }
  }
}

TEST(StandingRects, EveryPieceOfAStandingRootShownOrNotButNoOverlays) {
  UiTestScene s;
  s.root.standing = true;
  s.Make("top", NodeDef::Pinned({0.5f, 0}, {600, 100}, {0, 50}));
  SceneObject& hidden = s.Make("hidden", NodeDef::Pinned({0, 1}, {100, 100}, {50, -50}));
  hidden.SetActive(false);
  SceneObject& faded = s.Make("faded", NodeDef::Pinned({1, 1}, {100, 100}, {-50, -50}));
  faded.AddComponent<Group>(0.0f);
  SceneObject& pulsing = s.Make("pulsing", NodeDef::Pinned({0.5f, 0.5f}, {100, 100}));
  // The expected rectangle stays 100 x 100 at 450, since a piece's own scale is left out.
  pulsing.SetLocalScale(glm::vec3(1.5f));
  s.Make("popup", NodeDef::Fill()).AddComponent<Overlay>();
  // A root that is no standing display takes nothing.
  SceneObject& other = s.scene.CreateObject("other");
  other.AddComponent<Root>(glm::vec2(1000, 1000));
  CreateNode(s.scene, "effect", &other, NodeDef::Fill());
  SetScreenSize(s.scene, {1000, 1000});

  const std::vector<ScreenRect> expected{
      {200, 50, 600, 100}, {50, 850, 100, 100}, {850, 850, 100, 100}, {450, 450, 100, 100}};
  EXPECT_EQ(StandingRects(s.scene), expected);
  // In an area, at its scale.
  s.root.area = {0.5f, 0, 0.5f, 1};
  // The right half starts at pixel 500 and has scale 0.5, so unit x 200 lands at 500 + 0.5 * 200 =
  // 600 and y 50 at 25.
  EXPECT_EQ(StandingRects(s.scene)[0], (ScreenRect{600, 25, 300, 50}));
}

}  // namespace
}  // namespace engine::ui

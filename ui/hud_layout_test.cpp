#include "ui/hud_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene.h"

namespace {

namespace ui = engine::ui;

// The board's box seen from above and in front, as the game's camera sees it, framed in
// rectangles of every shape: every corner lands inside, the box spans the rectangle on one axis
// (as large as it can be) and sits in the middle on the other.
TEST(FramingEye, TheBoxFillsTheRectangleOnOneAxisAndIsCentredOnTheOther) {
  engine::Scene scene;
  engine::SceneObject& eye = scene.CreateObject("camera");
  eye.SetRotation(glm::quatLookAt(glm::normalize(glm::vec3(0, -12, 9)), glm::vec3(0, 1, 0)) *
                  glm::quat(glm::vec3(0, glm::pi<float>(), 0)));
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  const glm::vec3 lo{-3, -0.3f, -5}, hi{3.5f, 0.9f, 8};
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    corners[static_cast<std::size_t>(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  }
  struct Case {
    glm::vec2 screen;
    ui::ScreenRect rect;
  };
  const Case cases[] = {
      {{540, 960}, {0, 270, 540, 500}},      // portrait, between the display's bars
      {{1600, 1200}, {0, 0, 900, 1200}},     // landscape, beside a column
      {{540, 540}, {100, 200, 340, 180}},    // a small, wide band
      {{3840, 2160}, {40, 600, 300, 1500}},  // a tall, narrow strip off the centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    camera.viewport = {c.screen.x, c.screen.y};
    eye.SetPosition(FramingEye(camera, corners, c.rect));
    glm::vec2 min(1e9f), max(-1e9f);
    for (const glm::vec3& p : corners) {
      const glm::vec3 at = camera.WorldToScreenPoint(p);
      ASSERT_GT(at.z, camera.lens.nearPlane);
      min = glm::min(min, glm::vec2(at));
      max = glm::max(max, glm::vec2(at));
    }
    EXPECT_GE(min.x, c.rect.x - 0.5f);
    EXPECT_GE(min.y, c.rect.y - 0.5f);
    EXPECT_LE(max.x, c.rect.x + c.rect.width + 0.5f);
    EXPECT_LE(max.y, c.rect.y + c.rect.height + 0.5f);
    const glm::vec2 spare = c.rect.Size() - (max - min);
    EXPECT_LT(std::min(spare.x, spare.y), 1.0f) << "the box could be larger";
    const glm::vec2 middle = (min + max) * 0.5f;
    const int free = spare.x > spare.y ? 0 : 1;
    EXPECT_NEAR(middle[free], c.rect.Center()[free], 0.5f);
  }
}

}  // namespace

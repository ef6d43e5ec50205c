/*
 * Checks, on a virtual display, that a size set in a window applies at once and one set in full
 * screen applies on return.
 */
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include "engine/render/virtual_display.h"

namespace engine {
namespace {

TEST(Window, SetSizeResizesAndWhileFullScreenSetsTheSizeItGoesBackTo) {
  ASSERT_TRUE(UseVirtualDisplay().Ok());
  WindowDef def;
  def.width = 480;
  def.height = 480;
  def.vsync = false;
  auto opened = Window::Open(def);
  ASSERT_TRUE(opened.Ok()) << opened.ErrorMessage();
  Window& window = **opened;
  const glm::ivec2 display = window.DisplaySize();
  EXPECT_GT(display.x, 640);
  EXPECT_GT(display.y, 520);

  window.SetSize({640, 500});
  EXPECT_EQ(glm::ivec2(window.Placement().z, window.Placement().w), glm::ivec2(640, 500));
  window.SetFullScreen(true);
  window.SetSize({700, 520});
  window.SetFullScreen(false);
  // 700 x 520 differs from the earlier 640 x 500, so restoring the size from before full screen
  // would fail here.
  EXPECT_EQ(glm::ivec2(window.Placement().z, window.Placement().w), glm::ivec2(700, 520));
}

}  // namespace
}  // namespace engine

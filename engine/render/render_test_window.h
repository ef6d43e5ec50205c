#pragma once
// A window on a private Xvfb display for the render tests, with a renderer reading pictures from
// `contentRoot`.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"

namespace engine {

struct RenderTestWindow {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;

  /// Opens it, or reports why not as a test failure (and leaves window empty).
  void Open(glm::ivec2 size = {480, 480}, const std::filesystem::path& contentRoot = RAVELOCK_CONTENT_DIR) {
    const Status display = UseVirtualDisplay();
    ASSERT_TRUE(display.Ok()) << display.ErrorMessage();
    WindowDef def;
    def.width = size.x;
    def.height = size.y;
    def.vsync = false;
    def.resizable = false;
    auto w = Window::Open(def);
    ASSERT_TRUE(w.Ok()) << w.ErrorMessage();
    window = std::move(*w);
    auto r = Renderer::Create(*window, {contentRoot});
    ASSERT_TRUE(r.Ok()) << r.ErrorMessage();
    renderer = std::move(*r);
  }
};

}  // namespace engine

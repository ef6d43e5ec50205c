/*
 * Draws a frame in a fixed order: the ImGui frame opens, the 3D scene is drawn, the interface goes
 * over it, and the ImGui frame closes. Create builds the layers so that each finds what it depends
 * on, then installs a text measurer based on the ImGui font. The destructor takes all this down in
 * reverse.
 */
#include "engine/render/renderer.h"

#include <imgui.h>

#include <cfloat>

#include "engine/render/driver_leak_scope.h"
#include "engine/render/window.h"

namespace engine {

Result<std::unique_ptr<Renderer>> Renderer::Create(Window& window, const RendererOptions& options) {
  DriverLeakScope driver;
  std::unique_ptr<Renderer> r(new Renderer(window));
  auto gui = ImGuiLayer::Create(window, options.fontPath);
  if (!gui) return Fail(gui.ErrorMessage());
  r->gui_ = std::move(*gui);
  auto world = SceneRenderer::Create();
  if (!world) return Fail(world.ErrorMessage());
  r->world_ = std::move(*world);
  r->textures_ = std::make_unique<TextureCache>(options.contentRoot);
  r->interface_ = std::make_unique<InterfaceRenderer>(*r->gui_, *r->textures_);
  // Advances grow linearly with the size, so the largest baked font measures every size.
  ImFont* font = r->gui_->FontFor(1e6f);
  // The lambda holds a bare font pointer, so the destructor restores the old measurer before gui_
  // goes.
  r->previousMeasurer_ = ui::SetTextMeasurer([font](std::string_view text, float size) {
    const ImVec2 v = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
    return glm::vec2(v.x, size);
  });
  return r;
}

Renderer::~Renderer() {
  ui::SetTextMeasurer(previousMeasurer_);
  DriverLeakScope driver;
  interface_.reset();
  textures_.reset();
  world_.reset();
  gui_.reset();
}

void Renderer::BeginFrame() {
  // Render calls this too, so a second call within one frame must do nothing.
  if (frameBegun_) return;
  DriverLeakScope driver;
  gui_->BeginFrame();
  frameBegun_ = true;
}

void Renderer::Render(const Scene& scene, glm::vec2 pointer) {
  BeginFrame();
  DriverLeakScope driver;
  world_->Draw(scene, window_.DrawableSize());
  interface_->Draw(scene, pointer);
  gui_->EndFrame();
  frameBegun_ = false;
}

}  // namespace engine

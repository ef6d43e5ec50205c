#pragma once
// Everything that draws a frame: the 3D scene, then the interface over it, then any ImGui
// tool windows. While it lives, interface text is measured with the real font.
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/render/imgui_layer.h"
#include "engine/render/interface_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/result.h"
#include "engine/ui/text_measure.h"

namespace engine {

class Window;

struct RendererOptions {
  std::filesystem::path contentRoot;  ///< where interface pictures are read from
  std::filesystem::path fontPath = kDefaultFontPath;
};

class Renderer {
 public:
  static Result<std::unique_ptr<Renderer>> Create(Window& window, const RendererOptions& options);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Starts the ImGui frame; call before Scene::Frame, so tools may use ImGui during it.
  void BeginFrame();
  /// Draws the scene and its interface into the back buffer (the caller swaps).
  void Render(const Scene& scene, glm::vec2 pointer);

  ImGuiLayer& Gui() { return *gui_; }
  SceneRenderer& World() { return *world_; }
  const RenderStats& Stats() const { return world_->Stats(); }

 private:
  Renderer(Window& window) : window_(window) {}
  Window& window_;
  std::unique_ptr<ImGuiLayer> gui_;
  std::unique_ptr<SceneRenderer> world_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<InterfaceRenderer> interface_;
  ui::TextMeasurer previousMeasurer_;
  bool frameBegun_ = false;
};

}  // namespace engine

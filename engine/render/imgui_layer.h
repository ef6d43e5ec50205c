#pragma once
// Dear ImGui on the window (its SDL2 and OpenGL3 back-ends) with the DejaVu Sans font baked
// at a few sizes. The interface is drawn through its draw lists; ImGui's own windows remain
// available for developer tools.
#include <filesystem>
#include <memory>

#include "engine/result.h"

union SDL_Event;
struct ImFont;

namespace engine {

class Window;

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ImGuiLayer {
 public:
  /// Fails with a clear message when the font is missing (package fonts-dejavu-core).
  static Result<std::unique_ptr<ImGuiLayer>> Create(Window& window, const std::filesystem::path& fontPath);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void ProcessEvent(const SDL_Event& event);
  void BeginFrame();
  void EndFrame();
  /// The baked font closest above a pixel size (the largest one for bigger sizes).
  ImFont* FontFor(float pixels) const;
  /// True while an ImGui window of a developer tool wants the mouse.
  bool WantsMouse() const;

 private:
  ImGuiLayer() = default;
  ImFont* fonts_[4] = {};
  bool sdlReady_ = false, glReady_ = false;
};

}  // namespace engine

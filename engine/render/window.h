#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (GLEW), resizable, high-DPI aware,
// vsync when the driver offers it. Only this folder includes SDL or GL headers.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/result.h"

struct SDL_Window;

namespace engine {

struct WindowDef {
  std::string title = "Ravelock";
  int width = 540;  ///< in screen points; a portrait window like the phone the game was made for
  int height = 960;
  bool vsync = true;
  bool resizable = true;
  /// Where it opened last; a size of 0 opens centred at width x height.
  glm::ivec2 position{0, 0};
  bool placed = false;
  bool fullScreen = false;
};

enum class WindowFailure { None, NoDisplay, NoOpenGL };

class Window {
 public:
  /// Why no window can be opened here, or Success: no DISPLAY or WAYLAND_DISPLAY (unless
  /// SDL_VIDEODRIVER names a driver), or SDL cannot open the display they name (with SDL's reason).
  static Status CheckDisplay();
  /// Opens the window; `failure` tells a missing display from a missing OpenGL 3.3.
  static Result<std::unique_ptr<Window>> Open(const WindowDef& def, WindowFailure* failure = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }
  /// Size of the framebuffer in pixels (larger than the window on high-DPI screens).
  glm::ivec2 DrawableSize() const;
  /// Pixels per window point, to turn mouse positions into framebuffer pixels.
  glm::vec2 PixelsPerPoint() const;
  bool HasVsync() const { return vsync_; }
  /// Full screen on the desktop's resolution, or back to the window it was.
  void SetFullScreen(bool on);
  bool FullScreen() const;
  /// Sizes the window (screen points); while full screen, the window it goes back to.
  void SetSize(glm::ivec2 size);
  /// The size of the display the window stands on, in screen points.
  glm::ivec2 DisplaySize() const;
  /// Position and size in screen points (x, y, width, height); while full screen, those of the
  /// window it was.
  glm::ivec4 Placement() const;
  /// The window was destroyed from outside (the X server refuses requests on it): end as a quit.
  bool Lost() const;
  void Swap();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  glm::ivec4 windowed_{0, 0, 0, 0};
};

}  // namespace engine

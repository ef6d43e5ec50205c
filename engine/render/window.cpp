#include "engine/render/window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/driver_leak_scope.h"
#include "engine/render/x_window_watch.h"

namespace engine {
namespace {

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The drivers that show a window for the display variables set; SDL would otherwise fall back to
// drivers that draw nowhere (offscreen) when the named display cannot be opened.
const char* DriversForDisplay() {
  if (Set("SDL_VIDEODRIVER")) return nullptr;
  if (Set("WAYLAND_DISPLAY")) return Set("DISPLAY") ? "wayland,x11" : "wayland";
  return "x11";
}

// Starts SDL's video for the display the variables name. An X server that has just lost its last
// client resets and refuses connections for a moment (Xvfb does, after CheckDisplay let go of it),
// so a refusal is tried again a few times before it counts.
Status StartVideo() {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    return Fail("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
  if (const char* drivers = DriversForDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
  DriverLeakScope driver;
  constexpr int kTries = 5;
  constexpr Uint32 kPauseMs = 40;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return Success();
    if (attempt == kTries) break;
    SDL_Delay(kPauseMs);
  }
  std::string where;
  if (Set("DISPLAY")) where += std::string("DISPLAY=") + std::getenv("DISPLAY");
  if (Set("WAYLAND_DISPLAY"))
    where += std::string(where.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + std::getenv("WAYLAND_DISPLAY");
  return Fail("no display (" + (where.empty() ? std::string() : where + ": ") + SDL_GetError() + ")");
}

}  // namespace

Status Window::CheckDisplay() {
  if (Status s = StartVideo(); !s) return s;
  DriverLeakScope driver;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return Success();
}

Result<std::unique_ptr<Window>> Window::Open(const WindowDef& def, WindowFailure* failure) {
  auto fail = [&](WindowFailure kind, std::string message) -> Error {
    if (failure) *failure = kind;
    return Fail(std::move(message));
  };
  if (failure) *failure = WindowFailure::None;
  if (Status s = StartVideo(); !s) return fail(WindowFailure::NoDisplay, s.ErrorMessage());
  DriverLeakScope driver;
  std::unique_ptr<Window> w(new Window());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = def.placed ? def.position.x : SDL_WINDOWPOS_CENTERED;
  const int y = def.placed ? def.position.y : SDL_WINDOWPOS_CENTERED;
  w->window_ = SDL_CreateWindow(def.title.c_str(), x, y, def.width, def.height, flags);
  if (!w->window_) return fail(WindowFailure::NoOpenGL, std::string("cannot create the window: ") + SDL_GetError());
  WatchXWindow(w->window_);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail(WindowFailure::NoOpenGL, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w->window_, w->context_);
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  // GLEW built for GLX reports "no GLX display" under EGL (Wayland) although the GL entry
  // points it loaded work; only a context without them is a failure.
  if ((glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) || !glCreateShader || !glGenVertexArrays) {
    return fail(WindowFailure::NoOpenGL, std::string("cannot load OpenGL functions: ") +
                                             reinterpret_cast<const char*>(glewGetErrorString(glew)));
  }
  while (glGetError() != GL_NO_ERROR) {
  }  // glewInit leaves an error behind in core profiles
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"))) {
    // Software GL allocates and frees large vertex stores every frame; glibc would hand the top
    // of the heap back each time and fault it in again on the next frame (doubling frame cost).
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
  }
  w->vsync_ = def.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!def.vsync) SDL_GL_SetSwapInterval(0);
  return w;
}

Window::~Window() {
  DriverLeakScope driver;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  UnwatchXWindow();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Lost() const { return XWindowLost(); }

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::vec2 Window::PixelsPerPoint() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const glm::ivec2 d = DrawableSize();
  return {w > 0 ? static_cast<float>(d.x) / static_cast<float>(w) : 1.0f,
          h > 0 ? static_cast<float>(d.y) / static_cast<float>(h) : 1.0f};
}

void Window::SetFullScreen(bool on) {
  if (on == FullScreen()) return;
  DriverLeakScope driver;
  if (on) windowed_ = Placement();
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Without a window manager nothing gives the window its old place back.
  if (!on && windowed_.z > 0 && windowed_.w > 0) {
    SDL_SetWindowSize(window_, windowed_.z, windowed_.w);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

bool Window::FullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetSize(glm::ivec2 size) {
  if (FullScreen()) {
    windowed_.z = size.x;
    windowed_.w = size.y;
    return;
  }
  DriverLeakScope driver;
  SDL_SetWindowSize(window_, size.x, size.y);
}

glm::ivec2 Window::DisplaySize() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return {0, 0};
  return {mode.w, mode.h};
}

glm::ivec4 Window::Placement() const {
  if (FullScreen()) return windowed_;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  return {x, y, w, h};
}

void Window::Swap() {
  DriverLeakScope driver;
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine

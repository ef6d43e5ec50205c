#pragma once
// The windowed frame, top to bottom: window events become input (the mouse is the finger:
// left button press, hold and drag, release), keys, typed text for the interface, focus and
// quit (closing the window, Ctrl+Q, or the window destroyed from outside); the screen size and the
// pointer-over-interface test go to the scene; the scene runs one frame of the real time that passed; the scene and
// interface are drawn; the buffers swap. Without vsync the loop sleeps to the clock's target frame rate.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>

#include "engine/result.h"

union SDL_Event;

namespace engine {

class Renderer;
class Scene;
class Window;

struct WindowLoopOptions {
  int frames = -1;                   ///< -1: until the window is closed
  std::filesystem::path screenshot;  ///< written after the last of `frames` frames
  bool capFrameRate = true;
  /// Runs before each frame, after the window's own events (a bot can queue input here).
  std::function<void()> beforeFrame;
  /// Asked after each frame; true ends the run there (the game starts over).
  std::function<bool()> endAfterFrame;
};

class WindowLoop {
 public:
  WindowLoop(Window& window, Renderer& renderer, Scene& scene) : window_(window), renderer_(renderer), scene_(scene) {}

  /// Runs frames until the window closes or `frames` have run; a screenshot that cannot be
  /// written is an error.
  Status Run(const WindowLoopOptions& options);
  /// One frame without swapping: events, scene frame, drawing. False once the window was closed.
  bool Frame();
  void Swap();
  std::int64_t FramesRun() const { return frames_; }

 private:
  void Handle(const SDL_Event& e);

  Window& window_;
  Renderer& renderer_;
  Scene& scene_;
  glm::vec2 pointer_{0, 0};
  bool quit_ = false;
  std::function<void()> beforeFrame_;
  std::uint64_t lastTicks_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace engine

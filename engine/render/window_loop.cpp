/*
 * Turns SDL events into queued scene input and paces the run. Run repeats Frame, an optional
 * screenshot and Swap. Frame empties the event queue through Handle before the scene advances, so
 * a scene frame sees the input that arrived before it. Handle and Frame share quit_, which ends
 * the run, and pointer_, the last pointer position in framebuffer pixels.
 */
#include "engine/render/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/render/driver_leak_scope.h"
#include "engine/render/key_map.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/scene.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/root.h"
#include "engine/ui/screen_size.h"

namespace engine {

// The tools' GUI sees the event first, but that does not stop it from reaching the scene too.
// Positions arrive in window points and are scaled to pixels: with 2 pixels per point, (100, 50)
// becomes (200, 100).
void WindowLoop::Handle(const SDL_Event& e) {
  renderer_.Gui().ProcessEvent(e);
  Input& input = scene_.GetInput();
  const glm::vec2 ppp = window_.PixelsPerPoint();
  // SDL turns touches into mouse events too, marked with the touch id.
  auto by = [](Uint32 which) { return which == SDL_TOUCH_MOUSEID ? PointerKind::Touch : PointerKind::Mouse; };
  auto roots = [&] { return scene_.Components<ui::Root>(); };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEMOTION:
      pointer_ = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * ppp;
      input.QueuePointerMove(pointer_, by(e.motion.which));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      pointer_ = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * ppp;
      e.type == SDL_MOUSEBUTTONDOWN ? input.QueuePointerDown(pointer_, by(e.button.which))
                                    : input.QueuePointerUp(pointer_, by(e.button.which));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Tested before the key is queued, so the Q of Ctrl+Q never reaches the scene.
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
        quit_ = true;
        break;
      }
      const int key = EngineKeyFromSdl(e.key.keysym.sym);
      if (key < 0) break;
      // Auto-repeats are dropped here, so a held key queues one press and, later, one release.
      if (!e.key.repeat) input.QueueKey(key, e.type == SDL_KEYDOWN);
      // Editing keys repeat while held, as they do in any text field.
      if (e.type == SDL_KEYDOWN && (key == keys::Backspace || key == keys::Enter || key == keys::Escape)) {
        for (ui::Root* r : roots()) r->QueueEditKey(key);
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (ui::Root* r : roots()) r->QueueText(e.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) scene_.SetFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) scene_.SetFocus(false);
      break;
    default:
      break;
  }
}

bool WindowLoop::Frame() {
  for (;;) {
    SDL_Event e;
    bool got;
    {
      // The scope closes right after the poll, so Handle runs outside it.
      DriverLeakScope driver;
      got = SDL_PollEvent(&e) != 0;
    }
    if (!got) break;
    Handle(e);
  }
  // Checked once the queue is empty and before the window is measured or drawn to.
  if (window_.Lost()) quit_ = true;
  if (quit_) return false;
  const glm::ivec2 size = window_.DrawableSize();
  ui::SetScreenSize(scene_, glm::vec2(size));
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const float target = scene_.GetClock().TargetFrameSeconds();
  // The first frame has no earlier tick to measure from, so it takes the target time. Later ones
  // divide the tick difference by the frequency: 500,000 ticks at 10,000,000 per second give 0.05
  // s.
  const float dt = lastTicks_ == 0 ? target
                                   : static_cast<float>(static_cast<double>(now - lastTicks_) /
                                                        static_cast<double>(SDL_GetPerformanceFrequency()));
  lastTicks_ = now;
  renderer_.BeginFrame();
  const bool overTools = renderer_.Gui().WantsMouse();
  ui::UpdatePointerOverInterface(scene_, pointer_);
  // Applied after the interface test, and only when true, so the tools can add a claim on the
  // pointer but not clear the interface's.
  if (overTools) scene_.GetInput().SetPointerOverInterface(true);
  if (beforeFrame_) beforeFrame_();
  scene_.Frame(dt);
  // Cameras or roots made during the frame draw at the right size too.
  ui::SetScreenSize(scene_, glm::vec2(size));
  renderer_.Render(scene_, pointer_);
  ++frames_;
  return true;
}

// The window can be lost during the frame itself, after Frame made its own check.
void WindowLoop::Swap() {
  if (!window_.Lost()) window_.Swap();
}

Status WindowLoop::Run(const WindowLoopOptions& options) {
  beforeFrame_ = options.beforeFrame;
  while (options.frames < 0 || frames_ < options.frames) {
    const std::uint64_t start = SDL_GetPerformanceCounter();
    if (!Frame()) break;
    // Read before the swap, because the back buffer's contents are undefined afterwards. With
    // frames at -1 this never matches, since frames_ is at least 1 here.
    if (!options.screenshot.empty() && frames_ == options.frames) {
      if (Status s = WriteScreenshot(options.screenshot, window_.DrawableSize()); !s) return s;
    }
    Swap();
    if (options.endAfterFrame && options.endAfterFrame()) break;
    if (options.capFrameRate) {
      const double spent =
          static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
      const double left = scene_.GetClock().TargetFrameSeconds() - spent;
      // The time spent includes the swap, so a wait for vsync shortens the sleep. At a target of
      // 16.7 ms with 5 ms spent, 11.7 ms are left and the cast cuts that to 11; a millisecond or
      // less is not slept at all.
      if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
  }
  return Success();
}

}  // namespace engine

#include "engine/render/x_window_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

namespace engine {
namespace {

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);

std::atomic<unsigned long> gWindow{0};
std::atomic<bool> gLost{false};
XErrorHandlerFn gPrevious = nullptr;
XErrorHandlerFn (*gSetHandler)(XErrorHandlerFn) = nullptr;
int (*gSync)(Display*, int) = nullptr;
Display* gDisplay = nullptr;

int OnXError(Display*, XErrorEvent* error) {
  const unsigned long ours = gWindow.load();
  if (ours != 0 && error->resourceid == ours) {
    gLost = true;
  } else {
    // Not ours to explain: report it as Xlib would, without ending the game.
    std::fprintf(stderr, "ravelock: X error %d (request %d) on resource 0x%lx\n", error->error_code,
                 error->request_code, error->resourceid);
  }
  return 0;
}

}  // namespace

void WatchXWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads Xlib at run time; take the handler setter from that same library.
  static void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return;
  gSetHandler = reinterpret_cast<decltype(gSetHandler)>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
  gSync = reinterpret_cast<decltype(gSync)>(SDL_LoadFunction(xlib, "XSync"));
  if (!gSetHandler || !gSync) return;
  gDisplay = info.info.x11.display;
  gWindow = static_cast<unsigned long>(info.info.x11.window);
  gLost = false;
  gPrevious = gSetHandler(OnXError);
}

void UnwatchXWindow() {
  if (!gSetHandler) return;
  // Errors of requests already sent (destroying a window that is gone) arrive while the handler
  // still takes them.
  gSync(gDisplay, 0);
  gSetHandler(gPrevious);
  gSetHandler = nullptr;
  gWindow = 0;
}

bool XWindowLost() { return gLost.load(); }

}  // namespace engine

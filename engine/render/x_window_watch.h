#pragma once
// Xlib ends the process on any X error by default, and a window destroyed from outside (a tool
// or a window manager that destroys instead of asking) makes every later request on it fail.
// While the game window is watched, errors on it only mark it lost, so the game can end as a quit.
struct SDL_Window;

namespace engine {

/// Starts watching the X window behind `window`; nothing when SDL does not run on X11.
void WatchXWindow(SDL_Window* window);
/// Waits for the errors of requests already sent, then puts Xlib's earlier handler back; call once
/// the window is destroyed, before SDL closes the display.
void UnwatchXWindow();
/// The X server has refused a request on the watched window.
bool XWindowLost();

}  // namespace engine

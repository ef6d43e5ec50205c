#pragma once
// A private X server (Xvfb) for tests and benchmarks that need a window: started on a display
// number Xvfb picks itself (-displayfd), so parallel test runs never collide, and stopped when
// the process ends.
#include "engine/result.h"

namespace engine {

/// Starts the private display once per process and points DISPLAY at it (WAYLAND_DISPLAY is
/// cleared so SDL takes the X server). Later calls return the first call's result.
Status UseVirtualDisplay();

}  // namespace engine

/*
 * Passes window requests on to the installed hooks and returns an error when either hook is
 * missing, so an empty std::function is not called.
 */
#include "engine/window_control.h"

namespace engine {
namespace {

constexpr const char* kNoWindow = "no window to change (a run without a window)";

}  // namespace

WindowControl& WindowControl::Of(Scene& scene) { return scene.Extension<WindowControl>(); }

Result<glm::ivec2> WindowControl::DisplaySize() const {
  if (!HasWindow()) return Fail(kNoWindow);
  return hooks_.displaySize();
}

Status WindowControl::Apply(glm::ivec2 size, bool fullScreen) const {
  if (!HasWindow()) return Fail(kNoWindow);
  hooks_.apply(size, fullScreen);
  return Success();
}

}  // namespace engine

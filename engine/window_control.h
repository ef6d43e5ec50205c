#pragma once
// What the interface may ask of the program's window: a new size, full screen, and the size of
// the display it stands on. The window layer installs it on the scene it runs; a run without a
// window installs nothing, and the requests say so.
#include <functional>
#include <glm/vec2.hpp>

#include "engine/result.h"
#include "engine/scene.h"

namespace engine {

class WindowControl : public SceneExtension {
 public:
  struct Hooks {
    /// Sizes the window (in screen points) and puts it in or out of full screen.
    std::function<void(glm::ivec2 size, bool fullScreen)> apply;
    /// The size of the display the window stands on, in screen points.
    std::function<glm::ivec2()> displaySize;
  };

  /// The scene's control (one per engine::Scene).
  static WindowControl& Of(Scene& scene);

  void Install(Hooks hooks) { hooks_ = std::move(hooks); }
  void Uninstall() { hooks_ = {}; }
  bool HasWindow() const { return hooks_.apply && hooks_.displaySize; }

  /// The display's size; an error without a window.
  Result<glm::ivec2> DisplaySize() const;
  /// Applies a size and the full-screen state; an error without a window.
  Status Apply(glm::ivec2 size, bool fullScreen) const;

 private:
  Hooks hooks_;
};

}  // namespace engine

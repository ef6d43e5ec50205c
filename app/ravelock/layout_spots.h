#pragma once
// At debug level, once, on the frame a --screenshot shows: where the board's pieces and the
// standing display's pieces show in the window, in pixels, and how tall each label's text is
// (what a check of the window's layout needs):
//   layout: board <path> <x> <y> <width> <height>
//   layout: hud <path> <x> <y> <width> <height>
//   layout: text <path> <pixels>
//   layout: window <width> <height>
#include <cstdint>

namespace engine {
class Scene;
}

namespace app {

class LayoutSpots {
 public:
  /// Logs before frame `frame` (counted from 1), i.e. what the frame before drew.
  LayoutSpots(engine::Scene& scene, std::int64_t frame) : scene_(scene), frame_(frame) {}
  void BeforeFrame();

 private:
  engine::Scene& scene_;
  std::int64_t frame_;
  std::int64_t seen_ = 0;
};

}  // namespace app

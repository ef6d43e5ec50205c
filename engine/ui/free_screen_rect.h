#pragma once
// The room a 3D view has beside the interface: the largest rectangle of the screen that meets
// none of the rectangles the interface takes, judged by how large a picture of a given shape
// fits in it.
#include <utility>
#include <vector>

#include "engine/ui/screen_rect.h"

namespace engine {
class Scene;
}

namespace engine::ui {

/// The pixel rectangles the children of every standing root (Overlays aside) are placed in by
/// their anchors, shown or hidden and at their own scale: what the display keeps for itself while it
/// shows, hides and pulses its pieces.
std::vector<ScreenRect> StandingRects(const Scene& scene);
/// The same into `out` (cleared first), so a caller that asks every frame keeps its storage.
void StandingRects(const Scene& scene, std::vector<ScreenRect>& out);

/// The free rectangle of `screen` that holds the largest rectangle of `aspect` (width over
/// height) without meeting any of `taken` (touching edges do not meet); larger areas win ties.
/// Empty when nothing is free.
ScreenRect LargestFreeRect(const ScreenRect& screen, const std::vector<ScreenRect>& taken, float aspect);

/// Working storage of LargestFreeRect, kept by a caller that asks every frame.
struct FreeRectScratch {
  std::vector<ScreenRect> inside;
  std::vector<float> xs;
  std::vector<std::pair<float, float>> blocked;
};
ScreenRect LargestFreeRect(const ScreenRect& screen, const std::vector<ScreenRect>& taken, float aspect,
                           FreeRectScratch& scratch);

}  // namespace engine::ui

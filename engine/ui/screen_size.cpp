/*
 * Copies one pixel size to the cameras and roots of a scene and calls InvalidateFrameLayout only
 * if one of them held another size, so repeating the same size leaves the layout alone.
 */
#include "engine/ui/screen_size.h"

#include <vector>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/root.h"

namespace engine::ui {

void SetScreenSize(Scene& scene, glm::vec2 pixels) {
  bool changed = false;
  for (Camera* c : scene.Components<Camera>()) {
    changed = changed || c->viewport.width != pixels.x || c->viewport.height != pixels.y;
    c->viewport = {pixels.x, pixels.y};
  }
  for (Root* r : scene.Components<Root>()) {
    changed = changed || r->screenSize != pixels;
    r->screenSize = pixels;
  }
  // The interface is laid out again for the new size.
  if (changed) InvalidateFrameLayout(scene);
}

}  // namespace engine::ui

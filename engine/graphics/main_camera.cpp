/*
 * Picks one camera from a scene in a single linear scan.
 */
#include "engine/graphics/main_camera.h"

#include <vector>

#include "engine/scene.h"

namespace engine {

Camera* FindMainCamera(const Scene& scene) {
  Camera* best = nullptr;
  for (Camera* c : scene.Components<Camera>()) {
    if (c->overlay || !c->IsActiveAndEnabled()) continue;
    // Strict comparison keeps the earlier camera on a tie.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

}  // namespace engine

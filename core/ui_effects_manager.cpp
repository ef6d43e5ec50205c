/*
 * Raises one camera's depth above that of the other cameras found in its scene and marks it as an
 * overlay.
 */
#include "core/ui_effects_manager.h"

#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Core {

void UIEffectsManager::AssignToCamera() {
  engine::Camera* mine = MyCam.Get();
  if (!mine) {
    engine::LogWarning("UIEffectsManager has no camera to assign");
    return;
  }
  std::vector<engine::Camera*> cameras;
  GetScene().FindComponents(cameras);
  int top = mine->depth;
  for (engine::Camera* c : cameras) {
    // The search starts from the camera's own depth, so it is never lowered: at 5 with others at 0
    // and 3 it stays at 5, while another camera at 5 moves it to 6.
    if (c != mine) top = std::max(top, c->depth + 1);
  }
  mine->overlay = true;
  mine->depth = top;
}

}  // namespace Orvik::Core

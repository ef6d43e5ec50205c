#include "engine/ui/screen_size.h"

#include <vector>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/ui/root.h"

namespace engine::ui {

void SetScreenSize(Scene& scene, glm::vec2 pixels) {
  std::vector<Camera*> cameras;
  scene.FindComponents<Camera>(cameras);
  for (Camera* c : cameras) c->viewport = {pixels.x, pixels.y};
  std::vector<Root*> roots;
  scene.FindComponents<Root>(roots);
  for (Root* r : roots) r->screenSize = pixels;
}

}  // namespace engine::ui

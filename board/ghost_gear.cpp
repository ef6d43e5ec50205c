/*
 * Moves, shows and hides the merge preview through a handle resolved on each call, so without a
 * preview object the calls do nothing and it counts as not shown.
 */
#include "board/ghost_gear.h"

#include "engine/scene_object.h"

engine::Handle<GhostGear> GhostGear::instance;

void GhostGear::GetIntoPos(glm::vec3 position) {
  engine::SceneObject* preview = root.Get();
  if (!preview) return;
  if (!preview->ActiveSelf()) preview->SetActive(true);
  preview->SetPosition(position);
}

void GhostGear::Hide() {
  if (engine::SceneObject* preview = root.Get(); preview && preview->ActiveSelf()) preview->SetActive(false);
}

bool GhostGear::IsShown() const {
  const engine::SceneObject* preview = root.Get();
  return preview && preview->ActiveInHierarchy();
}

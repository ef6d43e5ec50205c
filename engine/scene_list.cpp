/*
 * Holds the game's scenes by build index and swaps one for another, with Load handing Change to
 * the Scene to run once the frame's work is done.
 */
#include "engine/scene_list.h"

#include "engine/log.h"

namespace engine {

SceneList& SceneList::Of(Scene& scene) {
  SceneList& list = scene.Extension<SceneList>();
  list.scene_ = &scene;
  return list;
}

void SceneList::Add(std::string name, Builder build) { entries_.push_back({std::move(name), std::move(build)}); }

int SceneList::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Status SceneList::Load(int index) {
  if (index < 0 || index >= Count())
    return Fail("there is no scene with build index " + std::to_string(index) + " (" + std::to_string(Count()) +
                " scenes)");
  // Set before the request: outside a frame Change runs inside that call and resets it to -1.
  pending_ = index;
  scene_->RequestSceneChange([this, index] { Change(index); });
  return Success();
}

void SceneList::Change(int to) {
  const int from = active_;
  pending_ = -1;
  // Copies: a hook may add hooks.
  for (const Hook& hook : std::vector<Hook>(leave_)) hook(from, to);
  // The first load leaves no scene, so objects made beforehand stay.
  if (from >= 0) scene_->DestroyUnkeptObjects();
  previous_ = from;
  active_ = to;
  LogInfo("scene: ", entries_[static_cast<std::size_t>(to)].name, " (build index ", to, ")");
  {
    // Components wake when this scope closes, after the whole scene is built and before the enter
    // hooks.
    Scene::BuildScope scope(*scene_);
    entries_[static_cast<std::size_t>(to)].build(*scene_);
  }
  for (const Hook& hook : std::vector<Hook>(enter_)) hook(from, to);
}

}  // namespace engine

/*
 * Starts an opacity tween on a group and, on request, switches a node off at its end. A caller
 * that keeps the returned handle and passes it in next time has one fade in charge of the group.
 */
#include "ui/group_fade.h"

#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/group.h"

engine::TweenHandle FadeGroup(engine::Scene& scene, engine::Handle<engine::ui::Group> group,
                              engine::Handle<engine::SceneObject> node, float to, float seconds, bool closeAfter,
                              engine::TweenHandle previous) {
  engine::TweenRunner& tweens = scene.Tweens();
  tweens.Kill(previous);
  engine::ui::Group* g = group.Get();
  if (!g) {
    if (engine::SceneObject* n = node.Get(); n && closeAfter) n->SetActive(false);
    return {};
  }
  engine::TweenRef fade = tweens.TweenFloat(
      g->RawHandle(), [group] { return group->GetOpacity(); }, [group](float o) { group->SetOpacity(o); }, to, seconds);
  if (closeAfter) {
    // The node is held by handle, since it may be destroyed before the fade ends.
    fade.Then([node] {
      if (engine::SceneObject* n = node.Get()) n->SetActive(false);
    });
  }
  return fade;
}

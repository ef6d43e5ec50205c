#pragma once
// Fades a group's opacity, as the pop-ups and panels of the heads-up display open and close.
#include "engine/handle.h"
#include "engine/tween.h"

namespace engine {
class Scene;
namespace ui {
class Group;
}
}  // namespace engine

/// Fades `group` to `to` over `seconds`, first ending `previous` (a fade still running must not
/// finish over this one); with closeAfter, `node` is deactivated when the fade ends. Without a
/// group the node closes at once. Returns the new fade.
engine::TweenHandle FadeGroup(engine::Scene& scene, engine::Handle<engine::ui::Group> group,
                              engine::Handle<engine::SceneObject> node, float to, float seconds, bool closeAfter,
                              engine::TweenHandle previous);

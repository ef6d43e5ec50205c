#pragma once
// The tutorial's hand, drawn from rounded shapes: a pointing finger whose tip sits at the hand's
// own position, and a caption beside it. Under an interface object it is an interface node that
// points down; under a world object it hangs in the world, facing the camera, and points up.
//
// Its animation controller plays "pressOnce" (a push of the finger) and "taptap" (a tapping that
// loops).
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

inline constexpr const char* kTouchIndicatorName = "TutorialHand";

/// Builds a hand under parent; the object carries its UI_TutorialTouchIndicator.
engine::SceneObject& BuildTouchIndicator(engine::Scene& scene, engine::SceneObject* parent);

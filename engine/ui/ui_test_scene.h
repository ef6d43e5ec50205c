#pragma once
// A scene with one screen root of 1000 x 1000 units shown at 1000 x 1000 pixels (scale 1), for
// the interface tests.
#include <glm/vec2.hpp>

#include "engine/scene.h"
#include "engine/ui/node.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/root.h"
#include "engine/ui/screen_size.h"

namespace engine::ui {

struct UiTestScene {
  Scene scene;
  SceneObject& rootObject = scene.CreateObject("root");
  Root& root = rootObject.AddComponent<Root>(glm::vec2(1000, 1000), 0.0f);

  UiTestScene() { SetScreenSize(scene, {1000, 1000}); }

  SceneObject& Make(const char* name, const NodeDef& def, SceneObject* parent = nullptr) {
    return CreateNode(scene, name, parent ? parent : &rootObject, def);
  }
  /// A press and a release at one point, one frame each, as the window would feed them.
  void Tap(glm::vec2 p) {
    scene.GetInput().QueuePointerDown(p);
    UpdatePointerOverInterface(scene, p);
    scene.Step(1);
    scene.GetInput().QueuePointerUp(p);
    UpdatePointerOverInterface(scene, p);
    scene.Step(1);
  }
};

}  // namespace engine::ui

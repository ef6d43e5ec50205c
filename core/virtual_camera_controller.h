#pragma once
// The virtual-camera controller on the main camera: tells which virtual camera it shows now.
#include "engine/component.h"
#include "engine/scene_object.h"

class VirtualCameraController : public engine::Component {
 public:
  /// The scene object of the virtual camera shown now; its own object when none is set.
  engine::SceneObject* ActiveVirtualCamera() const {
    engine::SceneObject* shown = activeVirtualCamera.Get();
    return shown ? shown : &Object();
  }
  engine::Handle<engine::SceneObject> activeVirtualCamera;
};

#pragma once
// Puts the effects camera on top of the main view.
#include "engine/camera.h"
#include "engine/component.h"

namespace Orvik::Core {

class UIEffectsManager : public engine::Component {
 public:
  engine::Handle<engine::Camera> MyCam;

  /// Appends MyCam at the end of the main camera's overlay stack, so it draws over the main view.
  void AssignToCamera();
};

}  // namespace Orvik::Core

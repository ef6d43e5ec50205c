#pragma once
// Moves a model from side to side while the pointer is dragged: dragging the full screen width
// moves it by 2 x speed x road width, and it never leaves [-road width, road width].
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace Orvik::Genericsystems::Control {

class SideMover : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> model;
  float speed = 1;
  float _roadWidth = 3;
  float _inputStartX = 0;
  float _modelStartX = 0;
  float _screenWidth = 0;  ///< pixels, taken from the main camera on the first frame
  bool disableMovement = false;

  /// Moves again from here: the drag starts at the pointer and the model where they are now.
  void EnableMovement();
  void DisableMovement() { disableMovement = true; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool _reportedNoWidth = false;
};

}  // namespace Orvik::Genericsystems::Control

/*
 * Drags a model sideways with the pointer. A press records the x of both pointer and model, and
 * while it is held the position is worked out from those two anchors, not added up from frame to
 * frame. EnableMovement takes fresh anchors too, so a pointer already held down doesn't make the
 * model jump.
 */
#include "ui/side_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/main_camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Genericsystems::Control {

void SideMover::EnableMovement() {
  disableMovement = false;
  _inputStartX = GetScene().GetInput().PointerPosition().x;
  if (engine::SceneObject* m = model.Get()) _modelStartX = m->LocalPosition().x;
}

void SideMover::OnFirstFrame() {
  const engine::Camera* camera = engine::FindMainCamera(GetScene());
  _screenWidth = camera ? camera->viewport.width : 0;
}

void SideMover::OnFrame() {
  if (disableMovement) return;
  engine::SceneObject* m = model.Get();
  if (!m) return;
  const engine::Input& input = GetScene().GetInput();
  if (input.PointerPressed()) {
    _inputStartX = input.PointerPosition().x;
    _modelStartX = m->LocalPosition().x;
  }
  if (!input.PointerHeld()) return;
  // Without a width the drag has no scale; a division by it would throw the model to infinity.
  if (!(_screenWidth > 0)) {
    if (!_reportedNoWidth) engine::LogWarning("side mover \"", Object().Name(), "\": no screen width; the model stays");
    _reportedNoWidth = true;
    return;
  }
  // Negative for a drag to the right, which the minus below turns back: 270 of 1080 pixels gives
  // -0.5, and with speed 1 and road width 3 the model moves by +1.5.
  const float drag = (_inputStartX - input.PointerPosition().x) / _screenWidth * 2;
  // std::clamp needs its lower bound first, which a negative road width would break.
  const float w = std::abs(_roadWidth);
  const float x = std::clamp(_modelStartX - speed * drag * _roadWidth, -w, w);
  glm::vec3 p = m->LocalPosition();
  p.x = x;
  m->SetLocalPosition(p);
}

}  // namespace Orvik::Genericsystems::Control

/*
 * Turns pointer and keyboard input into speed-ups, lifts and drops, one frame at a time. A press
 * picks its hold time from the point under it and starts a timer; when the timer passes the hold
 * time a ray is shot to lift the gear, and a release before that cancels it. Auto-click is a
 * separate flag that a routine clears after its time is up.
 */
#include "board/input_handler.h"

#include "board/drag_handler.h"
#include "board/placement_point.h"
#include "board/raycast_controller.h"
#include "board/rotation_speed_handler.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "sdk/sound_board.h"

namespace {

engine::Routine EndAutoClick(engine::Handle<InputHandler> self, float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (InputHandler* input = self.Get()) input->autoClick = false;
}

}  // namespace

engine::Handle<InputHandler> InputHandler::instance;

void InputHandler::OnCreate() { instance = engine::Handle<InputHandler>(this); }

void InputHandler::OnFrame() {
  RotationSpeedHandler* speed = rotationSpeedHandler.Get();
  // This comes before the isActive check, so a running auto-click goes on speeding the board up
  // while input is disabled.
  if (autoClick && speed) speed->IncreaseSpeed();
  if (!isActive) return;
  const engine::Input& input = GetScene().GetInput();
  // A press on a modal layer (a dialog, an ad, the start overlay) is the layer's alone.
  if (input.PointerPressed() && !input.PointerOverModal()) {
    CheckPlacement();
    ispressing = true;
    tempVal = 0;
    if (RaycastController* rays = raycastController.Get()) rays->ShootRayToUnlockable();
    if (speed) speed->IncreaseSpeed();
    const DragHandler* drag = dragHandler.Get();
    // A press during a drag still raises the speed, but without the sound.
    if (speed && !(drag && drag->IsDragging())) sdk::SoundBoard::Play(sdk::SoundEffect::SpeedUp);
  }
  // Space speeds the board up like a tap, for a player at the keyboard.
  if (input.KeyPressed(engine::keys::Space) && speed) {
    speed->IncreaseSpeed();
    sdk::SoundBoard::Play(sdk::SoundEffect::SpeedUp);
  }
  if (input.PointerReleased() || input.TouchCount() > 1) {
    tempVal = 0;
    ispressing = false;
    if (DragHandler* drag = dragHandler.Get()) {
      // The drop has to be checked while the drag still holds its gear, so clearing comes last.
      drag->CheckForPlacementPoint();
      drag->DisableDrag();
      drag->ClearDragable();
    }
  }
  if (ispressing) {
    // The press frame itself counts. A table point's wait of 0 is therefore passed at once, while
    // 0.125 seconds at 60 frames per second is passed on the eighth frame, at about 0.133.
    tempVal += Time().deltaTime;
    if (tempVal > waitTime) {
      // Ending the press here makes it shoot the lifting ray only once, however long the finger
      // stays down.
      ispressing = false;
      if (RaycastController* rays = raycastController.Get()) rays->ShootRay();
    }
  }
}

void InputHandler::OnFocusChanged(bool focused) {
  if (focused) return;
  ispressing = false;
  tempVal = 0;
}

void InputHandler::CheckPlacement() {
  const auto hit = RaycastController::PointerRay(GetScene(), layerMask);
  const PlacementPoint* point = hit && hit->collider ? hit->collider->Object().GetComponent<PlacementPoint>() : nullptr;
  // A press that hits no placement point leaves waitTime as the last press on a point set it.
  if (!point) return;
  waitTime = point->GetPointType() == PlacementPointType::table ? 0.0f : kHoldSeconds;
}

engine::Status InputHandler::EnableAutoClick(float seconds) {
  // The earlier routine must stop first, or its end would switch off the newly granted auto-click
  // too soon.
  StopRoutine(_autoClickRoutine);
  _autoClickRoutine = StartRoutine(EndAutoClick(engine::Handle<InputHandler>(this), seconds));
  if (!_autoClickRoutine) {
    std::string message = "input: no auto-click on \"" + Object().Name() + "\", which is inactive";
    engine::LogWarning(message);
    return engine::Fail(std::move(message));
  }
  autoClick = true;
  _autoClickEnd = Time().time + seconds;
  return engine::Success();
}

std::optional<double> InputHandler::AutoClickEndTime() const {
  if (!autoClick || !_autoClickRoutine) return std::nullopt;
  return _autoClickEnd;
}

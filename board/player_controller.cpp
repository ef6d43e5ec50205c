/*
 * Publishes the player as the shared instance, then allows the lift ray and initialises dragging,
 * skipping a tool whose handle is empty.
 */
#include "board/player_controller.h"

#include "board/drag_handler.h"
#include "board/raycast_controller.h"

engine::Handle<PlayerController> PlayerController::instance;

void PlayerController::Init() {
  instance = engine::Handle<PlayerController>(this);
  if (RaycastController* rays = raycastController.Get()) rays->SetCanUseRay();
  if (DragHandler* drag = dragHandler.Get()) drag->Init();
}

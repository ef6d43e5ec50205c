/*
 * Puts the ray, drag and input components on the player object and connects them by handles, with
 * the drag point and the placement checker as child objects of their own. The input handler is
 * added last, since it is given handles to the other two, and the caller gets handles to the parts
 * it may need later.
 */
#include "board/input_tools.h"

#include "board/board_builder.h"
#include "board/drag_handler.h"
#include "board/input_handler.h"
#include "board/placement_checker.h"
#include "board/raycast_controller.h"
#include "engine/scene.h"

InputTools BuildInputTools(engine::Scene& scene, engine::SceneObject& player, const Board& board) {
  engine::Scene::BuildScope scope(scene);
  InputTools out;
  auto& rays = player.AddComponent<RaycastController>();
  auto& drag = player.AddComponent<DragHandler>();
  engine::SceneObject& dragPoint = scene.CreateObject("DragPoint", &player);
  drag.dragPoint = dragPoint.Self();
  auto& checker = scene.CreateObject("PlacementChecker", &player).AddComponent<PlacementChecker>();
  drag.checker = engine::Handle<PlacementChecker>(&checker);
  drag.confettiParticle.count = 70;
  drag.confettiParticle.coneDegrees = 40;
  drag.confettiParticle.speed = 6;
  drag.confettiParticle.lifetime = 1.2f;
  drag.confettiParticle.startColor = {1.0f, 0.9f, 0.4f, 1};
  // The end colour has an alpha of 0, so the confetti fades out over its 1.2 seconds instead of
  // vanishing suddenly.
  drag.confettiParticle.endColor = {1.0f, 0.45f, 0.35f, 0};
  auto& input = player.AddComponent<InputHandler>();
  input.raycastController = engine::Handle<RaycastController>(&rays);
  input.dragHandler = engine::Handle<DragHandler>(&drag);
  // Taken from the board as it is now, so the board's speed handler has to be set before this
  // call.
  input.rotationSpeedHandler = board.rotationSpeedHandler;
  out.inputHandler = engine::Handle<InputHandler>(&input);
  out.raycastController = engine::Handle<RaycastController>(&rays);
  out.dragHandler = engine::Handle<DragHandler>(&drag);
  out.checker = engine::Handle<PlacementChecker>(&checker);
  return out;
}

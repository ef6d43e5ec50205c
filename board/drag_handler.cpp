/*
 * Moves a lifted gear toward the pointer each frame and settles its place on release.
 * Draggable::Interact() hands the gear over through SetDragable() and sets isEnabled; from then on
 * OnFrame() runs DragDraggable(), which positions the probe and lets it search.
 * CheckForPlacementPoint() reads the probe's last results, checks them again and clears them at
 * its end. JoinGears() retires both gears and fills the target's point with a new one, while
 * ReturnDraggedGear() ends a drag without a drop.
 */
#include "board/drag_handler.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "board/draggable.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/ghost_gear.h"
#include "board/placement_checker.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/raycast_controller.h"
#include "engine/assert.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "parts/gear_part.h"
#include "parts/gear_part_manager.h"
#include "sdk/sound_board.h"

namespace {

// The turn that takes world up to `up` by the shortest way.
glm::quat UpRotation(glm::vec3 up) {
  const glm::vec3 from(0, 1, 0);
  const float d = glm::dot(from, up);
  // Straight down has no single shortest axis, and the formula below would normalize a quaternion
  // of zero length, so a half turn about x is chosen.
  if (d < -0.99999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
  const glm::vec3 axis = glm::cross(from, up);
  // Once normalized, this is the turn by the angle between the two vectors. For up = (1, 0, 0) it
  // starts as w = 1, axis (0, 0, -1): a quarter turn about -z.
  return glm::normalize(glm::quat(1 + d, axis.x, axis.y, axis.z));
}

}  // namespace

engine::Handle<DragHandler> DragHandler::instance;

PlacementPoint* DragHandler::GetLastHoveredPlacementPoint() const {
  const PlacementChecker* c = checker.Get();
  return c ? c->GetLastHoveredPlacementPoint() : nullptr;
}

Gear* DragHandler::GetLastHoveredMergeTarget() const {
  const PlacementChecker* c = checker.Get();
  return c ? c->GetLastHoveredMergeTarget() : nullptr;
}

void DragHandler::Init() {
  _camera = engine::Handle<engine::Camera>(RaycastController::MainCamera(GetScene()));
  instance = engine::Handle<DragHandler>(this);
}

engine::Camera* DragHandler::Camera() const {
  if (engine::Camera* cam = _camera.Get()) return cam;
  return RaycastController::MainCamera(GetScene());
}

void DragHandler::OnFrame() {
  if (isEnabled) DragDraggable();
}

void DragHandler::OnFocusChanged(bool focused) {
  if (!focused) ReturnDraggedGear();
}

bool DragHandler::IsDragging() const { return currentDraggable.IsAlive(); }

void DragHandler::SetDragable(Draggable* draggable) {
  currentDraggable = engine::Handle<Draggable>(draggable);
  if (PlacementChecker* c = checker.Get()) c->ClearResults();
  if (draggable) sdk::SoundBoard::Play(sdk::SoundEffect::Lift);
}

void DragHandler::ClearDragable() { currentDraggable = nullptr; }

void DragHandler::DragDraggable() {
  Draggable* draggable = currentDraggable.Get();
  Gear* gear = draggable ? LiveGear(draggable->gear) : nullptr;
  if (!gear) {
    // Gone while lifted (sold, cleared away): nothing is left to drag.
    isEnabled = false;
    currentDraggable = nullptr;
    if (PlacementChecker* c = checker.Get()) c->ClearResults();
    return;
  }
  const engine::Camera* cam = Camera();
  engine::SceneObject* point = dragPoint.Get();
  engine::SceneObject* body = draggable->GetRoot();
  // The drag stays enabled here, so it carries on in a later frame where all three exist.
  if (!cam || !point || !body) return;
  const engine::Input& input = GetScene().GetInput();
  const glm::vec2 pointer = input.PointerPosition();
  const float raise = RaisePixels(input.GetPointerKind());
  float depth = kDragDepth;
  if (const PlacementPointManager* board = PlacementPointManager::instance.Get()) {
    const glm::vec3 eye = cam->Object().Position();
    // Keeps the drag point 7 units short of the board's centre along the view: with the centre 20
    // units away, depth is 8 + 20 - 15 = 13.
    depth += glm::dot(board->Object().Position() - eye, cam->Object().Forward()) - kBoardDepth;
  }
  const glm::vec3 target =
      cam->ScreenToWorldPoint(glm::vec3(pointer.x, pointer.y - raise, std::max(depth, cam->lens.nearPlane * 2)));
  point->SetPosition(target);

  const float dt = Time().deltaTime;
  const glm::vec3 position = body->Position();
  // Closes a share of the gap: a frame of 1/60 s covers 15/60 = 0.25 of it. The clamp keeps frames
  // longer than 1/15 s from overshooting.
  const glm::vec3 moved = position + (target - position) * std::clamp(dt * kFollowRate, 0.0f, 1.0f);
  body->SetPosition(moved);
  const glm::vec3 up = body->Up();
  // Points from the gear to one unit above the target, so the gear tips toward where it is going
  // and straightens as it catches up.
  const glm::vec3 lean = target + point->Up() - moved;
  const glm::vec3 newUp = up + (lean - up) * std::clamp(dt * kTiltRate, 0.0f, 1.0f);
  if (glm::length(newUp) > 1e-6f) body->SetRotation(UpRotation(glm::normalize(newUp)));

  if (PlacementChecker* c = checker.Get()) {
    const glm::vec3 eye = cam->Object().Position();
    const glm::vec3 line = target - eye;
    const float length = glm::length(line);
    // With the target 10 units from the eye and a lead of 3, the probe stands 13 units out. It has
    // to be there before CheckForPlacement() searches.
    if (length > 1e-5f) c->Object().SetPosition(eye + line * ((length + checkerLead) / length));
    c->CheckForPlacement(*gear);
  }
}

void DragHandler::CheckForPlacementPoint() {
  Draggable* draggable = currentDraggable.Get();
  Gear* gear = draggable ? LiveGear(draggable->gear) : nullptr;
  PlacementChecker* c = checker.Get();
  PlacementPoint* hovered = c ? c->GetLastHoveredPlacementPoint() : nullptr;
  Gear* target = c ? LiveGear(c->mergeTarget) : nullptr;
  // Gives up only the reservation; lastPlacementPoint stays set, so ResetToStartPoint() below can
  // still find the way back.
  if (draggable) draggable->ReleasePoint();
  if (gear && hovered) {
    if (CanTakeGear(hovered, *gear)) {
      hovered->Occupy(*gear, !gear->IsComplete());
      gear->MoveToPlacementPoint();
      sdk::SoundBoard::Play(sdk::SoundEffect::Place);
      gearPlaced.Emit();
    } else {
      engine::LogDebug("drag: point ", hovered->ID(), " can no longer take the gear; it goes back");
      sdk::SoundBoard::Play(sdk::SoundEffect::Refused);
      draggable->ResetToStartPoint();
    }
  } else if (gear && target) {
    if (target->StandsOnPoint() && CanJoinGears(*gear, *target)) {
      JoinGears(*gear, *target);
    } else {
      engine::LogDebug("drag: the gear to join changed; the dragged gear goes back");
      draggable->ResetToStartPoint();
    }
  } else if (gear) {
    draggable->ResetToStartPoint();
  }
  if (c) c->ClearResults();
}

void DragHandler::JoinGears(Gear& dragged, Gear& target) {
  ENGINE_ASSERT(&dragged != &target, "JoinGears: a gear cannot join itself; pass the gear it was dropped on");
  ENGINE_ASSERT(!dragged.IsDestroyed() && !target.IsDestroyed(),
                "JoinGears: a gear is on its way out; take both through LiveGear() first");
  ENGINE_ASSERT(dragged.IsComplete() && target.IsComplete(),
                "JoinGears: both gears must be complete; check CanJoinGears() before joining");
  ENGINE_ASSERT(dragged.GetGearPartsOnThis().front()->level == target.GetGearPartsOnThis().front()->level,
                "JoinGears: the gears are of different levels; check CanJoinGears() before joining");
  ENGINE_ASSERT(target.StandsOnPoint(),
                "JoinGears: the target must stand on its point; check target.StandsOnPoint() before joining");
  engine::Scene& scene = GetScene();
  const std::int32_t level = dragged.GetGearPartsOnThis().front()->level;
  const glm::vec3 at = target.Object().Position();
  SpawnConfetti(at);
  sdk::SoundBoard::Play(sdk::SoundEffect::Join);

  for (Gear* g : {&dragged, &target}) {
    g->DisableAllPartColliders();
    if (Draggable* d = g->GetDraggable()) d->Disable();
  }
  // Read before target.MergeMovement(), which clears the target's own handle to the point.
  PlacementPoint* point = target.GetCurrentPlacementPoint();
  scene.Tweens().TweenPosition(dragged.Object(), at, kJoinSlideSeconds).Link(dragged.RawHandle());
  // The dragged gear takes no point in a join, so SetPlacementPoint() does not raise this for it.
  dragged.onPlaced.Invoke();
  dragged.MergeMovement();
  target.MergeMovement();
  // MergeMovement() has already emptied a point the target stood on, so this acts only if the
  // point is full again by now.
  if (point->IsFull()) point->SetEmpty();
  if (GearPartManager* parts = GearPartManager::instance.Get()) parts->CheckForPartLevelIncrease(level + 1);
  GearManager* manager = GearManager::instance.Get();
  if (Gear* joined = manager ? manager->SpawnGearWithFullParts(&point->Object(), level + 1, false) : nullptr) {
    point->Occupy(*joined, true);
    // The new gear makes no slide through MoveToPlacementPoint(), whose end would otherwise set
    // this.
    joined->canRotate = true;
  } else {
    engine::LogError("drag: no gear of level ", level + 1, " could be made; point ", point->ID(), " stays empty");
  }
  if (GhostGear* ghost = GhostGear::instance.Get()) ghost->Hide();
  // Reports the level that was joined, not the new one: two gears of level 3 emit 3 and leave a
  // gear of level 4.
  gearsJoined.Emit(level);
}

void DragHandler::SpawnConfetti(glm::vec3 at) {
  engine::SceneObject& confetti = GetScene().CreateObject("Confetti");
  confetti.SetPosition(at);
  engine::ParticleBurstDef def = confettiParticle;
  // Set on a copy, so the configured confettiParticle keeps its own value.
  def.destroyObjectWhenDone = true;
  confetti.AddComponent<engine::ParticleBurst>(def);
}

void DragHandler::ReturnDraggedGear() {
  Draggable* draggable = currentDraggable.Get();
  currentDraggable = nullptr;
  isEnabled = false;
  if (PlacementChecker* c = checker.Get()) c->ClearResults();
  if (draggable) draggable->ResetToStartPoint();
}

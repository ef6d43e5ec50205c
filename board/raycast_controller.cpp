#include "board/raycast_controller.h"

#include "board/draggable.h"
#include "board/gear.h"
#include "board/placement_point.h"
#include "core/game_manager.h"
#include "engine/camera.h"
#include "engine/graphics/main_camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"

engine::Handle<RaycastController> RaycastController::instance;

engine::Camera* RaycastController::MainCamera(const engine::Scene& scene) {
  engine::Camera* cam = Orvik::Core::GameManager::Cam.Get();
  if (cam && &cam->GetScene() == &scene && cam->IsActiveAndEnabled()) return cam;
  return engine::FindMainCamera(scene);
}

std::optional<engine::RaycastHit> RaycastController::PointerRay(engine::Scene& scene, std::uint32_t mask,
                                                                float length) {
  const engine::Camera* cam = MainCamera(scene);
  if (!cam) return std::nullopt;
  const engine::Ray ray = cam->ScreenPointToRay(scene.GetInput().PointerPosition());
  return scene.Physics().Raycast(ray, length, mask);
}

bool RaycastController::MouseOverUI() const { return GetScene().GetInput().PointerOverInterface(); }

void RaycastController::ShootRay() {
  if (MouseOverUI() || !canUseRay) return;
  const auto hit = PointerRay(GetScene(), layerMask);
  if (!hit || !hit->collider) return;
  Draggable* draggable = hit->collider->Object().GetComponent<Draggable>();
  const Gear* gear = draggable ? LiveGear(engine::Handle<Gear>(draggable->GetGear())) : nullptr;
  if (!gear) return;
  const PlacementPoint* point = gear->GetCurrentPlacementPoint();
  if (point && point->GetPointType() == PlacementPointType::main) return;
  // A gear that has a point but no longer stands on it is being sold or joined: dropped somewhere
  // it would leave a point holding a gear that is about to go.
  if (point && !gear->StandsOnPoint()) return;
  draggable->Interact();
}

void RaycastController::ShootRayToUnlockable() {
  // A press on a card, a pop-up button or the sell button is meant for the interface; the area
  // under it stays shut.
  if (MouseOverUI()) return;
  const auto hit = PointerRay(GetScene(), layerMask);
  if (!hit || !hit->collider) return;
  unlockerTapped.Emit(hit->collider->Object());
}

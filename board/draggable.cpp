#include "board/draggable.h"

#include <glm/gtc/quaternion.hpp>

#include "board/drag_handler.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

bool CanTakeGear(const PlacementPoint* point, const Gear& gear) {
  return point && point->IsAlive() && point->IsFreeFor(&gear) && point->IsPlaceable() && point->Interactable();
}

engine::SceneObject* Draggable::GetRoot() const { return root.Get(); }
Gear* Draggable::GetGear() const { return gear.Get(); }

void Draggable::SetStartPoint(engine::SceneObject* transform) {
  startPoint = transform ? transform->Self() : engine::Handle<engine::SceneObject>();
}

void Draggable::Enable() {
  if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
}

void Draggable::Disable() {
  if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

void Draggable::Interact() {
  onInteract.Invoke();
  Gear* g = LiveGear(gear);
  PlacementPoint* point = g ? g->GetCurrentPlacementPoint() : nullptr;
  // A listener of the lift may have given the gear a new, empty home; it comes back there.
  const bool rehomed = point && !g->StandsOnPoint() && point->IsFreeFor(g);
  if (g && (g->StandsOnPoint() || rehomed)) {
    lastPlacementPoint = engine::Handle<PlacementPoint>(point);
    // Kept before it empties, so nothing that hears of the empty point can take it.
    point->reservedFor = engine::Handle<Gear>(g);
    if (!rehomed) point->SetEmpty();
  } else {
    lastPlacementPoint = nullptr;
  }
  if (DragHandler* handler = DragHandler::instance.Get()) {
    handler->SetDragable(this);
    handler->EnableDrag();
  }
}

void Draggable::ReleasePoint() {
  PlacementPoint* point = lastPlacementPoint.Get();
  if (point && point->reservedFor == gear) point->reservedFor = nullptr;
}

void Draggable::ResetToStartPoint() {
  ReleasePoint();
  Gear* g = LiveGear(gear);
  if (!g) return;
  PlacementPoint* back = lastPlacementPoint.Get();
  if (back && back->IsFull() && back->GetCurrentGear() != g) {
    // The point is kept for the gear while it is lifted, so this is a placement that ignored it;
    // putting the gear there too would leave one of the two standing on nothing.
    const PlacementPointManager* board = PlacementPointManager::instance.Get();
    PlacementPoint* free = board ? board->GetRandomPlacementPoint() : nullptr;
    engine::LogError("drag: point ", back->ID(), " took another gear while this one was lifted; ",
                     free ? "it goes to point " + std::to_string(free->ID()) : std::string("no point is free"));
    back = free;
    if (!back) {
      if (GearManager* manager = GearManager::instance.Get()) {
        manager->DestroyGear(g);
      } else {
        g->DestroySelf();
      }
      return;
    }
  }
  if (back) {
    back->Occupy(*g, false);
    g->MoveToPlacementPoint();
    return;
  }
  engine::SceneObject* body = root.Get();
  const engine::SceneObject* start = startPoint.Get();
  if (!body || !start) return;
  engine::TweenRunner& tweens = GetScene().Tweens();
  tweens.TweenPosition(*body, start->Position(), kReturnSeconds).Link(RawHandle());
  tweens.TweenRotation(*body, glm::quat(1, 0, 0, 0), kReturnSeconds).Link(RawHandle());
}

#pragma once
// Makes a gear draggable: lifting takes it off its point, which is kept for it until the drop,
// and a failed drop brings it back there, or to its start point when it never stood on one.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/callbacks.h"

class Gear;
class PlacementPoint;
namespace engine {
class Collider;
}

class Draggable : public engine::Component {
 public:
  /// Seconds of the glide back to the start point.
  static constexpr float kReturnSeconds = 0.25f;

  engine::Handle<engine::SceneObject> root;
  engine::Handle<engine::Collider> collider;
  engine::Handle<Gear> gear;
  engine::Handle<engine::SceneObject> startPoint;
  engine::Handle<PlacementPoint> lastPlacementPoint;
  /// Raised when the gear is lifted.
  engine::ui::Callbacks<> onInteract;

  engine::SceneObject* GetRoot() const;
  Gear* GetGear() const;

  /// Lifts the gear: takes it off its point and hands it to the drag handler.
  void Interact();
  void Enable();
  void Disable();
  void SetStartPoint(engine::SceneObject* transform);
  /// Brings the gear back to the point it was lifted from, which was kept for it; without any
  /// point, to its start point.
  void ResetToStartPoint();
  /// The drop: the point the gear was lifted from is no longer kept for it.
  void ReleasePoint();
};

/// A point a dropped gear may take: there, free for it, unlocked and not blocked by the tutorial.
bool CanTakeGear(const PlacementPoint* point, const Gear& gear);

#pragma once
// Drives a lifted gear: it follows a point 25 pixels above a finger (under a mouse pointer, which
// hides nothing), leans the way it moves, and the probe under it finds where it would land. The
// drop puts it on a free point, joins it with a complete gear of its level, or sends it back.
//
// A drop target is checked again at the drop: a point that filled up or got locked since it was
// hovered is refused and the gear goes back. A lifted gear also goes back when the window loses
// focus, so a save made while the game is away never finds the gear missing from the board.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/graphics/particle_burst.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/signal.h"

class Draggable;
class Gear;
class PlacementChecker;
class PlacementPoint;
namespace engine {
class Camera;
}

class DragHandler : public engine::Component {
 public:
  static engine::Handle<DragHandler> instance;
  /// Two gears of this level were just joined (the ads may offer a free gear).
  engine::Signal<std::int32_t> gearsJoined;
  /// A dragged gear was put down on a free point.
  engine::Signal<> gearPlaced;

  /// The gear floats this many pixels above a finger, so the finger does not hide it.
  static constexpr float kRaisePixels = 25;
  /// How far above the pointer a lifted gear floats (and lands) for this kind of pointer.
  static constexpr float RaisePixels(engine::PointerKind kind) {
    return kind == engine::PointerKind::Mouse ? 0 : kRaisePixels;
  }
  /// Distance of the drag point in front of the camera, along its view, with the board's centre
  /// kBoardDepth away; the camera frames the board from other distances too, and the drag point
  /// keeps its distance from the board (so the probe still reaches it).
  static constexpr float kDragDepth = 8;
  static constexpr float kBoardDepth = 15;
  static constexpr float kFollowRate = 15;
  static constexpr float kTiltRate = 5;
  /// Seconds the dragged gear takes to slide onto the gear it joins.
  static constexpr float kJoinSlideSeconds = 0.2f;

  engine::Handle<engine::SceneObject> dragPoint;
  engine::Handle<PlacementChecker> checker;
  engine::ParticleBurstDef confettiParticle;
  engine::Handle<Draggable> currentDraggable;
  bool isEnabled = false;
  engine::Handle<engine::Camera> _camera;
  /// World units beyond the drag point, on the camera's line through it, where the probe starts:
  /// far enough for its 10 units to reach the far side of the board.
  float checkerLead = 3;

  PlacementPoint* GetLastHoveredPlacementPoint() const;
  Gear* GetLastHoveredMergeTarget() const;

  /// Takes the main camera and becomes the instance.
  void Init();
  void OnFrame() override;
  /// Returns a lifted gear when the window loses focus.
  void OnFocusChanged(bool focused) override;

  /// One frame of the drag.
  void DragDraggable();
  /// The drop, on release.
  void CheckForPlacementPoint();
  void EnableDrag() { isEnabled = true; }
  void DisableDrag() { isEnabled = false; }
  /// Starts dragging this gear; the probe's results of an earlier drag are forgotten.
  void SetDragable(Draggable* draggable);
  void ClearDragable();
  /// Sends a lifted gear back to where it came from and ends the drag; nothing while none is lifted.
  void ReturnDraggedGear();
  bool IsDragging() const;
  /// Joins two complete gears of one level into one of the next level on the target's point. The
  /// drop checks CanJoinGears and that the target stands on its point first; a join without them
  /// is our mistake and asserts.
  void JoinGears(Gear& dragged, Gear& target);
  /// The confetti burst of a new gear at this world position; it goes when it has played.
  void SpawnConfetti(glm::vec3 at);

 private:
  engine::Camera* Camera() const;
};

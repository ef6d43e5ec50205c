#pragma once
// One piece carried by a gear. Its level picks its look and its money; its trigger volume is the
// gear's teeth, through which the board learns which gears mesh.
//
// A part in flight is already on its new point and in its new gear's list; the flight only moves
// the object. Parts are destroyed with their gear's object, and a flying part (which has left its
// old parent) ends with the gear it flies to.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

class Gear;
class GearPartData;
class GearPartPoint;
class GearPartTrigger;
namespace engine {
class Collider;
}

class GearPart : public engine::Component {
 public:
  /// Seconds of one flight between gears.
  static constexpr float kFlightSeconds = 0.5f;

  engine::Handle<GearPartPoint> PartPoint;
  std::int32_t level = 0;
  engine::Handle<engine::Collider> meshCollider;
  const GearPartData* gearPartData = nullptr;
  glm::vec3 punchRot{5, 1, 5};
  engine::Handle<Gear> parentGear;
  bool isInsideTrigger = false;
  engine::Handle<engine::Collider> collidedWith;
  engine::RoutineHandle moveCorRef;

  std::int32_t GetLevel() const { return level; }
  bool GetIsInsideTrigger() const { return isInsideTrigger; }
  const GearPartData* GetPartData() const { return gearPartData; }
  Gear* ParentGear() const;
  void SetParentGear(Gear* gear);
  bool IsFlying() const { return static_cast<bool>(moveCorRef); }

  /// Sends the part flying to newPoint, which the caller has already given it; the receiving gear
  /// counts it at once.
  void MoveToNewGear(GearPartPoint& newPoint);
  /// Puts the part on newPoint at once (the caller adds it to the gear).
  void SnapToNewGear(GearPartPoint& newPoint);
  /// Frees the part's point, detaches it to the top of the scene and takes it out of its gear,
  /// which destroys itself when this was its last part.
  void TakeOutFromFormerGear();
  /// A short wobble, then back to rest.
  void PunchRotate();
  /// An overlap of the trigger volume is going on with `other`.
  void CallOnStay(engine::Collider& other);
  /// An overlap of the trigger volume ended.
  void CallOnTriggerExit();
  /// The teeth touch a part of the main gear, or of a gear already connected to it.
  bool HaveConnectionToMainDirectly() const;
  void EnableCollider();
  void DisableCollider();

 private:
  /// The teeth behind `other` (collidedWith), remembered per collider: the board's walk asks
  /// for them every frame, and finding them scans the collider's object.
  const GearPartTrigger* TouchedTrigger(const engine::Collider& other) const;
  static engine::Routine MoveCor(engine::Handle<GearPart> self, engine::Handle<GearPartPoint> newPoint);
  void EndWithReceiver();

  mutable engine::AnyHandle touchedCollider_;
  mutable engine::Handle<GearPartTrigger> touchedTrigger_;
};

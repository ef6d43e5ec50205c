/*
 * Moves a part between gears and tracks what its teeth touch. In a give, TakeOutFromFormerGear
 * frees the old place, then MoveToNewGear enters the part in the new gear and starts MoveCor,
 * which carries the object across and lands it. moveCorRef marks a part as flying from start to
 * landing. The trigger calls keep collidedWith and the gear's shared touch flag up to date, and
 * HaveConnectionToMainDirectly reads collidedWith.
 */
#include "parts/gear_part.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "board/gear.h"
#include "board/placement_point.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "parts/gear_part_point.h"
#include "parts/gear_part_trigger.h"
#include "sdk/sound_board.h"

namespace {

// Linear blend of two rotations along the shorter way, renormalised.
glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
  // A quaternion and its negative are the same rotation; a negative dot product means the blend
  // would take the long way round, so one end is flipped.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1 - t) + b * t);
}

}  // namespace

Gear* GearPart::ParentGear() const { return parentGear.Get(); }

void GearPart::SetParentGear(Gear* gear) { parentGear = engine::Handle<Gear>(gear); }

void GearPart::MoveToNewGear(GearPartPoint& newPoint) {
  DisableCollider();
  // An earlier flight has to stop first, or two routines would set the position of the same
  // object.
  if (moveCorRef) {
    StopRoutine(moveCorRef);
    moveCorRef = {};
  }
  moveCorRef = StartRoutine(MoveCor(engine::Handle<GearPart>(this), engine::Handle<GearPartPoint>(&newPoint)));
  if (Gear* gear = newPoint.ParentGear()) gear->AddGearPart(*this);
}

// Static and given handles, because the part or its target may be destroyed while the routine is
// suspended; both are looked up again on every frame.
engine::Routine GearPart::MoveCor(engine::Handle<GearPart> self, engine::Handle<GearPartPoint> newPoint) {
  const float duration = kFlightSeconds;
  float timer = 0;
  glm::vec3 startPosition{0};
  glm::quat startRotation{1, 0, 0, 0};
  if (GearPart* part = self.Get()) {
    startPosition = part->Object().Position();
    startRotation = part->Object().Rotation();
  }
  for (;;) {
    GearPart* part = self.Get();
    if (!part) co_return;
    GearPartPoint* point = newPoint.Get();
    if (!point || !LiveGear(point->parentGear)) {
      // The receiver is gone: the part goes with it rather than chase a dead point.
      part->EndWithReceiver();
      co_return;
    }
    // Checked after the lookups above, so the part and point are known to be live when the landing
    // code uses them without a null test.
    if (timer >= duration) break;
    const float t = std::clamp(timer / duration, 0.0f, 1.0f);
    const engine::SceneObject& target = point->Object();
    // The start is fixed but the target is read each frame, so the part follows a gear that moves.
    // At 0.125 s of the 0.5 s flight, t is 0.25 and the part is a quarter of the way there.
    part->Object().SetPosition(startPosition + (target.Position() - startPosition) * t);
    part->Object().SetRotation(Nlerp(startRotation, target.Rotation(), t));
    timer += part->Time().deltaTime;
    co_await engine::WaitEndOfFrame{};
  }
  GearPart* part = self.Get();
  GearPartPoint* point = newPoint.Get();
  // t stays below 1 in the loop, so the exact final pose is set here.
  part->Object().SetParent(&point->Object(), true);
  part->Object().SetLocalPosition(glm::vec3(0));
  part->Object().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Cleared before the completeness check below; otherwise this part would still count as flying
  // and the Complete sound would not play.
  part->moveCorRef = {};
  part->EnableCollider();
  sdk::SoundBoard::Play(sdk::SoundEffect::Snap);
  // Complete when the last of its parts lands, not when the last one sets off.
  const Gear* gear = point->ParentGear();
  auto flying = [](const engine::Handle<GearPart>& h) { return h.Get() && h.Get()->IsFlying(); };
  if (gear && gear->IsComplete() && std::ranges::none_of(gear->GetGearPartsOnThis(), flying))
    sdk::SoundBoard::Play(sdk::SoundEffect::Complete);
}

void GearPart::EndWithReceiver() {
  moveCorRef = {};
  // The point is emptied only if it still holds this part, so another part that has taken the
  // place keeps it.
  if (GearPartPoint* point = PartPoint.Get(); point && point->currentPart.Get() == this) point->SetEmpty();
  GetScene().Destroy(Object());
}

void GearPart::SnapToNewGear(GearPartPoint& newPoint) {
  Object().SetParent(&newPoint.Object(), true);
  Object().SetLocalPosition(glm::vec3(0));
  Object().SetLocalRotation(glm::quat(1, 0, 0, 0));
  EnableCollider();
}

void GearPart::TakeOutFromFormerGear() {
  if (GearPartPoint* point = PartPoint.Get()) {
    point->isOccupied = false;
    point->currentPart = nullptr;
  }
  // Detached before RemoveGearPart: a gear that loses its last part destroys itself, and a part
  // still parented under it would go too.
  Object().SetParent(nullptr, true);
  if (Gear* gear = parentGear.Get()) gear->RemoveGearPart(*this);
}

void GearPart::PunchRotate() {
  engine::TweenRunner& tweens = GetScene().Tweens();
  // Ends a wobble still running, so repeated punches don't add up.
  tweens.KillTarget(Object().RawHandle());
  engine::Handle<engine::SceneObject> object = Object().Self();
  // The object may be gone when the punch ends, so the callback holds a handle and checks it.
  tweens.Punch(Object(), engine::TweenProperty::LocalRotation, punchRot, 1.0f, 10, 1.0f).Then([&tweens, object] {
    if (engine::SceneObject* o = object.Get()) tweens.TweenLocalRotation(*o, glm::quat(1, 0, 0, 0), 0.25f);
  });
}

void GearPart::CallOnStay(engine::Collider& other) {
  isInsideTrigger = true;
  collidedWith = engine::Handle<engine::Collider>(&other);
  if (Gear* gear = parentGear.Get()) gear->isRotatableByGearPartTriggerStay = true;
}

void GearPart::CallOnTriggerExit() {
  collidedWith = nullptr;
  Gear* gear = parentGear.Get();
  if (!gear) return;
  PlacementPoint* point = gear->GetCurrentPlacementPoint();
  if (!point) return;
  // The main gear's teeth count as touching for good.
  if (point->GetPointType() == PlacementPointType::main) return;
  // Cleared before the loop, which also visits this part. The gear's flag falls only when none of
  // its parts touches anything: if two touch and one leaves, it stays set.
  isInsideTrigger = false;
  for (const auto& h : gear->ownedGearParts) {
    if (const GearPart* p = h.Get(); p && p->isInsideTrigger) return;
  }
  gear->isRotatableByGearPartTriggerStay = false;
}

// `other` must be the collider behind collidedWith, since the cache is keyed by that handle. Only
// a found trigger is remembered; a collider without one is searched again on each call.
const GearPartTrigger* GearPart::TouchedTrigger(const engine::Collider& other) const {
  // Components keep their order, so the first live trigger stays first while it lives.
  if (collidedWith.Raw() == touchedCollider_) {
    if (const GearPartTrigger* trigger = touchedTrigger_.Get(); trigger && trigger->IsAlive()) return trigger;
  }
  const auto* trigger = other.Object().GetComponent<GearPartTrigger>();
  if (trigger) {
    touchedCollider_ = collidedWith.Raw();
    touchedTrigger_ = engine::Handle<GearPartTrigger>(trigger);
  }
  return trigger;
}

bool GearPart::HaveConnectionToMainDirectly() const {
  const engine::Collider* other = collidedWith.Get();
  if (!other) return false;
  const GearPartTrigger* trigger = TouchedTrigger(*other);
  if (!trigger) return false;
  const GearPart* part = trigger->GetGearPart();
  const Gear* gear = part ? part->ParentGear() : nullptr;
  const PlacementPoint* point = gear ? gear->GetCurrentPlacementPoint() : nullptr;
  if (!point) return false;
  if (point->GetPointType() == PlacementPointType::main) return true;
  // Looks one gear away only and relies on that gear's stored flag, so the answer is as current as
  // the flag.
  return gear->haveConnectionToMain;
}

void GearPart::EnableCollider() {
  if (engine::Collider* c = meshCollider.Get()) c->SetEnabled(true);
}

void GearPart::DisableCollider() {
  if (engine::Collider* c = meshCollider.Get()) c->SetEnabled(false);
}

#pragma once
// The thing the player moves: up to six parts on ordered part points. Six parts of one level make
// it complete. While it meshes, through a chain of meshing gears, with the main gear it turns and
// pays money every set number of rounds.
//
// A gear goes away by losing its last part, being joined, sold, trashed or removed by the gear
// manager; every one of those ends in DestroySelf, which takes it out of the manager's list and
// the merge registry at once, so no later walk meets a dead gear.
//
// Gears are many, so what they tell the rest of the game (a sold gear's star, a payment) is raised
// on GearManager::instance, the manager that owns them.
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/graphics/particle_burst.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/callbacks.h"

class Draggable;
class GearLevelUI;
class GearMergeHandler;
class GearPart;
class GearPartPoint;
class MoneyGainer;
class PlacementPoint;
namespace engine {
class Collider;
}

class Gear : public engine::Component {
  // Read with the fields below every frame.
  bool destroyed_ = false;
  /// Frame ends the rotation timer still waits for.
  int rotationFrameEnds_ = 0;
  /// The part that last touched a connected gear.
  std::size_t touchingPart_ = 0;

 public:
  static constexpr int kMaxParts = 6;

  // What the walk and the turn read every frame come first, on as few cache lines as may be.
  std::vector<engine::Handle<GearPart>> ownedGearParts;
  engine::Handle<PlacementPoint> currentPlacementPoint;
  bool isAlreadyRotated = false;
  bool isRotatableByGearPartTriggerStay = false;
  bool isRotating = false;
  bool haveConnectionToMain = false;
  bool alreadyCheckedConnectionToMain = false;
  bool canRotate = false;
  bool alreadyGainedMoney = false;
  float moneyGainCheck = 0;
  std::int32_t requiredRoundsForMoneyGain = 1;
  glm::vec3 currentRotate{0};
  engine::RoutineHandle isRotaterCor;
  engine::Handle<engine::SceneObject> root;
  engine::Handle<MoneyGainer> moneyGainer;
  Orvik::Cref::CrefINT* incomeUpgrade = nullptr;

  float GAINAMOUNT = 0;
  engine::ui::Callbacks<> onPlaced;
  std::vector<engine::Handle<GearPartPoint>> partPoints;
  engine::Handle<GearMergeHandler> mergeHandler;
  engine::Handle<::Draggable> draggable;
  /// The body the lift ray hits; the drag component switches it off during a join.
  engine::Handle<engine::Collider> draggableCollider;
  engine::ParticleBurstDef starParticle;
  engine::Handle<engine::SceneObject> cylinder;
  engine::Handle<GearLevelUI> levelUI;

  bool IsRotatableByGearPartTriggerStay() const { return isRotatableByGearPartTriggerStay; }
  void SetRotatableByGearPartTriggerStay(bool v) { isRotatableByGearPartTriggerStay = v; }
  const std::vector<engine::Handle<GearPartPoint>>& GetGearPartPoints() const { return partPoints; }
  const std::vector<engine::Handle<GearPart>>& GetGearPartsOnThis() const { return ownedGearParts; }
  PlacementPoint* GetCurrentPlacementPoint() const;
  GearMergeHandler* GetGearMergeHandler() const;
  ::Draggable* GetDraggable() const;
  bool GetHaveConnectionToMain() const { return haveConnectionToMain; }
  bool ISGEARFROTATING() const { return isRotating; }

  void OnCreate() override;
  /// A gear on a main point collects the parts authored on it.
  void OnFirstFrame() override;
  void OnDestroy() override;

  /// Records the point the gear now stands on (called by PlacementPoint::Occupy).
  void SetPlacementPoint(PlacementPoint& point);
  /// Shows the level on a complete gear, hides the label otherwise.
  void UpdateText();
  GearPartPoint* GetFirstEmptyPoint() const;
  /// Makes a part from a part template on the first empty point.
  GearPart* SpawnGearPartOnThis(int level);
  void AddGearPart(GearPart& part);
  /// Drops the part; the gear destroys itself when it was its last.
  void RemoveGearPart(GearPart& part);
  GearPart* GetFirstGearPartWithLevel(std::int32_t level) const;
  bool IsPartsFull() const { return PartCount() > kMaxParts - 1; }
  bool IsComplete() const;
  /// One step of the walk that finds the gears meshing with the main gear.
  void CheckHaveConnectionToMain();
  /// Turns a board gear this frame, if it meshes and may turn; rotateAmount in degrees per second.
  void RotateThis(float rotateAmount);
  /// Turns the main gear this frame.
  void RotateMain(float rotateAmount);
  /// The money rule for `angle` more degrees turned.
  void MoneyGainUpdate(float angle);
  /// What one money round pays now, before the player's money multiplier: the parts' money with
  /// the income upgrade, times the multiplier gear's factor while its point is multiplied.
  float MoneyForOneRound() const;
  /// The same for a caller that holds the gear's point already (point is currentPlacementPoint).
  float MoneyForOneRoundOn(const PlacementPoint* point) const;
  /// Slides onto its point and places itself there with the neighbour check.
  void MoveToPlacementPoint();
  /// Grows, shrinks and goes away through the gear manager (both gears of a join).
  void MergeMovement();
  /// Rises, shrinks, sends its star and goes away.
  void SellMovement();
  void PunchRotate();
  void DisableAllPartColliders();
  void SetCanRotate() { canRotate = true; }
  void ResetRotateBool() { isAlreadyRotated = false; }
  void ResetHaveConnectionToMain() {
    haveConnectionToMain = false;
    alreadyCheckedConnectionToMain = false;
  }
  /// Destroys the gear's object after delay seconds.
  void DestroyInTime(float delay);

  // Beyond the gear's own operations: the bookkeeping its removal needs.
  int PartCount() const;
  /// The levels of the parts, in list order.
  std::vector<std::int32_t> PartLevels() const;
  /// True while it stands on its point (false while lifted, after a join, once gone).
  bool StandsOnPoint() const;
  /// Empties its point only if it still stands there, so a point that has taken another gear
  /// meanwhile keeps it.
  void LeavePoint();
  /// Destroys the gear's object at the end of the frame and leaves every list at once.
  void DestroySelf();
  /// Set once DestroySelf ran; the object lives on to the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

 private:
  /// Still for two frame ends after its last turn.
  static engine::Routine RotationTimer(engine::Handle<Gear> self);
};

/// The gear, or nullptr when it is gone or on its way out.
inline Gear* LiveGear(const engine::Handle<Gear>& gear) {
  Gear* g = gear.Get();
  return g && !g->IsDestroyed() ? g : nullptr;
}

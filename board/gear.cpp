/*
 * Keeps a gear's parts, its tie to a placement point, its turning with the income from it, and its
 * removal. A turn reaches RotateThis() only after CheckHaveConnectionToMain() has marked the gear
 * as connected; RotateMain() then spins the body and feeds the same angle to MoneyGainUpdate(),
 * which pays for full rounds. Adding or removing a part resets the connection flags and saves the
 * point. The gear and its point refer to each other, and StandsOnPoint() holds only while both
 * sides agree. The removal animations end in DestroySelf() or the manager's DestroyGear().
 */
#include "board/gear.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "board/draggable.h"
#include "board/gear_level_ui.h"
#include "board/gear_manager.h"
#include "board/money_gainer.h"
#include "board/multiplier_gear.h"
#include "board/placement_point.h"
#include "engine/camera.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "parts/gear_merge_handler.h"
#include "parts/gear_part.h"
#include "parts/gear_part_data.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_part_point.h"
#include "parts/merge_manager.h"

PlacementPoint* Gear::GetCurrentPlacementPoint() const { return currentPlacementPoint.Get(); }
GearMergeHandler* Gear::GetGearMergeHandler() const { return mergeHandler.Get(); }
Draggable* Gear::GetDraggable() const { return draggable.Get(); }

void Gear::OnCreate() {
  for (const auto& h : partPoints) {
    if (GearPartPoint* point = h.Get()) point->SetParentGear(this);
  }
}

void Gear::OnFirstFrame() {
  const PlacementPoint* point = currentPlacementPoint.Get();
  if (!point || point->GetPointType() != PlacementPointType::main) return;
  std::vector<GearPart*> parts;
  Object().GetComponentsInChildren(parts, true);
  // Rebuilt from the parts found under the object, so a part already listed is not entered twice.
  ownedGearParts.clear();
  for (GearPart* part : parts) {
    part->SetParentGear(this);
    ownedGearParts.emplace_back(part);
  }
}

void Gear::OnDestroy() {
  // Destroyed with its level or by anyone else: leave the lists all the same.
  if (GearManager* manager = GearManager::instance.Get()) manager->Forget(*this);
  // After DestroySelf() this is the second call for the same gear, so both removals have to accept
  // one that is already gone.
  if (MergeManager* merge = MergeManager::instance.Get()) {
    if (GearMergeHandler* handler = mergeHandler.Get()) merge->RemoveHandler(*handler);
  }
}

void Gear::SetPlacementPoint(PlacementPoint& point) {
  // Raised before the handle changes, so a listener still sees the previous point in
  // currentPlacementPoint.
  if (point.GetPointType() == PlacementPointType::normal) onPlaced.Invoke();
  currentPlacementPoint = engine::Handle<PlacementPoint>(&point);
  if (point.GetPointType() == PlacementPointType::main) isRotatableByGearPartTriggerStay = true;
  for (const auto& h : ownedGearParts) {
    if (GearPart* part = h.Get()) part->EnableCollider();
  }
  UpdateText();
}

void Gear::UpdateText() {
  GearLevelUI* ui = levelUI.Get();
  if (!ui) return;
  if (IsComplete()) {
    // Levels count from 0 inside and from 1 on the label: level 0 shows "1".
    ui->Init(std::to_string(ownedGearParts.front()->level + 1), true);
  } else {
    ui->Init(" ", false);
  }
}

GearPartPoint* Gear::GetFirstEmptyPoint() const {
  for (const auto& h : partPoints) {
    GearPartPoint* point = h.Get();
    if (point && !point->isOccupied) return point;
  }
  return nullptr;
}

GearPart* Gear::SpawnGearPartOnThis(int level) {
  GearPartPoint* point = GetFirstEmptyPoint();
  const GearPartManager* parts = GearPartManager::instance.Get();
  if (!point || !parts) return nullptr;
  GearPart* part = parts->CreateGearPart(level, &point->Object());
  if (!part) return nullptr;
  // The point is taken only once the part exists, so a failed creation leaves it empty for the
  // next try.
  point->Occupy(*part);
  AddGearPart(*part);
  return part;
}

void Gear::AddGearPart(GearPart& part) {
  ownedGearParts.emplace_back(&part);
  // A new part can change what the gear touches, so the old answer is dropped and the next walk
  // has to find it again.
  haveConnectionToMain = false;
  alreadyCheckedConnectionToMain = false;
  if (PlacementPoint* point = currentPlacementPoint.Get()) point->SaveThis();
  UpdateText();
}

void Gear::RemoveGearPart(GearPart& part) {
  const engine::Handle<GearPart> h(&part);
  if (auto it = std::find(ownedGearParts.begin(), ownedGearParts.end(), h); it != ownedGearParts.end()) {
    ownedGearParts.erase(it);
  }
  haveConnectionToMain = false;
  alreadyCheckedConnectionToMain = false;
  // Saved after the erase, so the point stores the parts that remain.
  if (PlacementPoint* point = currentPlacementPoint.Get()) point->SaveThis();
  // Counts live parts only; handles to parts already gone do not keep the gear alive. With none
  // left it gives up its point and destroys itself, so callers should not go on using it.
  if (PartCount() > 0) {
    UpdateText();
    return;
  }
  LeavePoint();
  if (engine::SceneObject* c = cylinder.Get()) c->SetActive(false);
  DestroySelf();
}

GearPart* Gear::GetFirstGearPartWithLevel(std::int32_t level) const {
  for (const auto& h : ownedGearParts) {
    GearPart* part = h.Get();
    if (part && part->level == level) return part;
  }
  return nullptr;
}

bool Gear::IsComplete() const {
  if (!IsPartsFull()) return false;
  // The -1 stands for a first part that is gone; all_of then fails on that same part, so it is not
  // compared with a real level. Six parts of level 2 are complete, five of level 2 and one of
  // level 3 are full but not complete.
  const std::int32_t first = ownedGearParts.front().Get() ? ownedGearParts.front()->level : -1;
  return std::all_of(ownedGearParts.begin(), ownedGearParts.end(), [first](const auto& h) {
    const GearPart* p = h.Get();
    return p && p->level == first;
  });
}

void Gear::CheckHaveConnectionToMain() {
  alreadyCheckedConnectionToMain = true;
  // Ends the walk between neighbours. Of two touching gears A and B, A marks itself and asks B, B
  // marks itself and asks A, and A returns here.
  if (haveConnectionToMain) return;
  // Only whether a part touches counts, not which: the one that did last time is asked first, as
  // the board mostly stands as it did a frame ago.
  const auto touchesAt = [this](std::size_t i) {
    const GearPart* p = i < ownedGearParts.size() ? ownedGearParts[i].Get() : nullptr;
    return p && p->HaveConnectionToMainDirectly();
  };
  // With 4 remembered and no longer touching, the search tries 0, 1, 2, 3, 5. A remembered index
  // past the end of a shortened list counts as not touching.
  if (!touchesAt(touchingPart_)) {
    std::size_t i = 0;
    while (i < ownedGearParts.size() && (i == touchingPart_ || !touchesAt(i))) ++i;
    if (i == ownedGearParts.size()) return;
    touchingPart_ = i;
  }
  haveConnectionToMain = true;
  const PlacementPoint* point = currentPlacementPoint.Get();
  if (!point) return;
  // A neighbour's walk only sets flags: the list stays as it is, so it is walked in place.
  const std::vector<engine::Handle<PlacementPoint>>& around = point->GetNeigbors();
  for (std::size_t i = 0; i < around.size(); ++i) {
    const PlacementPoint* neighbour = around[i].Get();
    if (!neighbour) continue;
    // Each neighbour is judged by its own parts; standing beside a connected gear is not enough.
    if (Gear* gear = LiveGear(neighbour->currentGear)) gear->CheckHaveConnectionToMain();
  }
}

void Gear::RotateThis(float rotateAmount) {
  // isAlreadyRotated lets a gear reached through several neighbours turn just once until the flag
  // is reset. RotateMain() checks only that flag, so the connection and canRotate rules hold only
  // for turns that come through here.
  if (!isRotatableByGearPartTriggerStay || !haveConnectionToMain || !canRotate || isAlreadyRotated) return;
  RotateMain(rotateAmount);
  PlacementPoint* point = currentPlacementPoint.Get();
  if (point && point->canRotateMultiplier) {
    if (MultiplierGear* multiplier = point->MultiplierGear.Get()) multiplier->RotateGear();
  }
}

void Gear::RotateMain(float rotateAmount) {
  if (isAlreadyRotated) return;
  isAlreadyRotated = true;
  // rotateAmount is in degrees per second: 90 over a frame of 0.02 s turns the gear by 1.8
  // degrees.
  const float angle = Time().deltaTime * rotateAmount;
  currentRotate = glm::vec3(0, angle, 0);
  MoneyGainUpdate(angle);
  // RotationTimer() takes this from 2 to 1 at the first frame end and to 0 at the second, unless
  // another turn sets it back to 2. isRotating therefore stays true between turns in consecutive
  // frames.
  rotationFrameEnds_ = 2;
  // A running timer starts its count again in place, as a fresh one would; a gear turns every
  // frame, and a new routine each time costs a frame allocation and a runner slot.
  if (isRotaterCor && IsAlive() && Object().ActiveInHierarchy() && GetScene().Routines().IsRunning(isRotaterCor)) {
    isRotating = true;
  } else {
    // A leftover timer is stopped first, as two of them would count down the same
    // rotationFrameEnds_ and end isRotating too early.
    if (isRotaterCor) StopRoutine(isRotaterCor);
    isRotaterCor = StartRoutine(RotationTimer(engine::Handle<Gear>(this)));
  }
  if (engine::SceneObject* body = root.Get()) {
    // Normalizing keeps rounding errors from building up over many small turns.
    body->SetLocalRotation(
        glm::normalize(body->LocalRotation() * glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0))));
  }
}

engine::Routine Gear::RotationTimer(engine::Handle<Gear> self) {
  if (Gear* g = self.Get()) g->isRotating = true;
  for (;;) {
    co_await engine::WaitEndOfFrame{};
    // The gear may be destroyed during the wait, so it is looked up again after each one.
    Gear* g = self.Get();
    if (g && --g->rotationFrameEnds_ > 0) continue;
    if (g) {
      g->isRotating = false;
      g->isRotaterCor = {};
    }
    co_return;
  }
}

void Gear::MoneyGainUpdate(float angle) {
  // The sum is signed, so turning back undoes progress: 200 degrees forward and 200 back leave 0.
  moneyGainCheck += angle;
  // After a payout nothing more is paid until the gear has turned over 10 degrees. This matters
  // when requiredRoundsForMoneyGain is 0, where the threshold below is 0 and each small turn would
  // pay.
  if (moneyGainCheck > 10 || moneyGainCheck < -10) {
    alreadyGainedMoney = false;
  } else if (alreadyGainedMoney) {
    return;
  }
  const float full = static_cast<float>(requiredRoundsForMoneyGain) * 360.0f;
  if (moneyGainCheck < full && moneyGainCheck > -full) return;
  const float amount = MoneyForOneRound();
  GAINAMOUNT = amount;
  if (MoneyGainer* gainer = moneyGainer.Get()) gainer->GainMoney(amount);
  // Starts from zero and drops the excess: with one round required, 356 + 8 = 364 pays once and
  // the 4 degrees over are not carried on.
  moneyGainCheck = 0;
  alreadyGainedMoney = true;
}

float Gear::MoneyForOneRound() const { return MoneyForOneRoundOn(currentPlacementPoint.Get()); }

// Takes the point as a parameter, so income can be worked out for a point the gear does not stand
// on. Two parts with a gain of 5, an additive of 1 and an upgrade value of 3 give 8 each, 16
// together, and 32 beside a multiplier of 2.
float Gear::MoneyForOneRoundOn(const PlacementPoint* point) const {
  const float upgrade = incomeUpgrade ? static_cast<float>(incomeUpgrade->Value()) : 0.0f;
  float amount = 0;
  for (const auto& h : ownedGearParts) {
    const GearPart* part = h.Get();
    const GearPartData* data = part ? part->GetPartData() : nullptr;
    if (data) amount += data->moneyGainAmount + data->IncomeAdditive * upgrade;
  }
  if (point && point->HaveConnectionToMultiplier) {
    if (const MultiplierGear* multiplier = point->MultiplierGear.Get()) amount *= multiplier->multiplier;
  }
  return amount;
}

void Gear::MoveToPlacementPoint() {
  PlacementPoint* point = currentPlacementPoint.Get();
  if (!point) return;
  Object().SetParent(&point->Object(), true);
  engine::TweenRunner& tweens = GetScene().Tweens();
  const engine::Handle<Gear> self(this);
  tweens.TweenPosition(Object(), point->Object().Position(), 0.1f).Link(RawHandle()).Then([self] {
    // Turning is allowed only when the slide has ended, so the gear does not drive others while
    // still on its way.
    if (Gear* g = self.Get()) g->canRotate = true;
  });
  tweens.TweenLocalRotation(Object(), glm::quat(1, 0, 0, 0), 0.08f);
  // Runs at once, not after the slide, so the point is held from the start. Callers that have just
  // occupied the point do so a second time here with the same gear.
  point->Occupy(*this, true);
}

void Gear::MergeMovement() {
  if (engine::Collider* body = draggableCollider.Get()) body->SetEnabled(false);
  DisableAllPartColliders();
  if (currentPlacementPoint.Get()) {
    // The point is freed now and not when the animation ends, because JoinGears() puts the new
    // gear there right away. Clearing the handle keeps this gear from touching that point later.
    LeavePoint();
    currentPlacementPoint = nullptr;
  }
  canRotate = false;
  engine::TweenRunner& tweens = GetScene().Tweens();
  const engine::Handle<Gear> self(this);
  // The 0.2 s delay matches DragHandler::kJoinSlideSeconds, so the swelling starts as the dragged
  // gear arrives. With 0.15 s up and 0.15 s down the gear is gone after about 0.5 s.
  tweens.TweenScale(Object(), 1.25f, 0.15f).Delay(0.2f).Link(RawHandle()).Then([self, &tweens] {
    Gear* g = self.Get();
    if (!g) return;
    tweens.TweenScale(g->Object(), 1.0f, 0.15f).Link(g->RawHandle()).Then([self] {
      Gear* gear = self.Get();
      if (!gear) return;
      gear->Object().SetLocalScale(glm::vec3(1));
      if (GearManager* manager = GearManager::instance.Get()) {
        manager->DestroyGear(gear);
      } else {
        gear->DestroySelf();
      }
    });
  });
}

void Gear::SellMovement() {
  engine::TweenRunner& tweens = GetScene().Tweens();
  const engine::Handle<Gear> self(this);
  // Rises for 0.4 s, then shrinks for 0.2 s, and is destroyed after about 0.6 s. Each step looks
  // the gear up through its handle, as it may be gone by then.
  tweens.TweenPosition(Object(), Object().Position() + glm::vec3(0, 2, 0), 0.4f)
      .Ease(engine::Easing::OutCubic)
      .Link(RawHandle())
      .Then([self, &tweens] {
        Gear* g = self.Get();
        if (!g) return;
        if (engine::SceneObject* body = g->root.Get()) {
          tweens.Punch(*body, engine::TweenProperty::LocalRotation, glm::vec3(1), 0.2f, 10, 1.0f);
        }
        tweens.TweenScale(g->Object(), 0.0f, 0.2f).Link(g->RawHandle()).Then([self] {
          Gear* gear = self.Get();
          if (!gear) return;
          engine::Scene& scene = gear->GetScene();
          // Position and scene are taken while the gear still exists; the effect gets its own
          // object and so outlives it.
          const glm::vec3 at = gear->Object().Position();
          engine::SceneObject& effect = scene.CreateObject("StarParticle");
          effect.SetPosition(at);
          engine::ParticleBurstDef def = gear->starParticle;
          def.destroyObjectWhenDone = true;
          effect.AddComponent<engine::ParticleBurst>(def);
          if (GearManager* manager = GearManager::instance.Get()) manager->sendStarToProgress.Emit(at);
          gear->DestroySelf();
        });
      });
}

void Gear::PunchRotate() {
  for (const auto& h : ownedGearParts) {
    if (GearPart* part = h.Get()) part->PunchRotate();
  }
}

void Gear::DisableAllPartColliders() {
  for (const auto& h : ownedGearParts) {
    if (GearPart* part = h.Get()) part->DisableCollider();
  }
}

// Only schedules the object's destruction: destroyed_ stays unset, and the manager's lists are
// left through OnDestroy().
void Gear::DestroyInTime(float delay) { GetScene().DestroyAfter(Object(), delay); }

int Gear::PartCount() const {
  // The list can hold handles to destroyed parts, so its size may be larger than this count.
  return static_cast<int>(
      std::count_if(ownedGearParts.begin(), ownedGearParts.end(), [](const auto& h) { return h.IsAlive(); }));
}

std::vector<std::int32_t> Gear::PartLevels() const {
  std::vector<std::int32_t> levels;
  for (const auto& h : ownedGearParts) {
    if (const GearPart* part = h.Get()) levels.push_back(part->level);
  }
  return levels;
}

bool Gear::StandsOnPoint() const {
  const PlacementPoint* point = currentPlacementPoint.Get();
  // The handle alone is not enough: a lifted gear can still refer to a point that has been emptied
  // or that holds another gear.
  return !destroyed_ && point && point->IsFull() && point->GetCurrentGear() == this;
}

void Gear::LeavePoint() {
  PlacementPoint* point = currentPlacementPoint.Get();
  // Checks the holder first, so a gear with an outdated handle does not empty a point that another
  // gear has taken.
  if (point && point->GetCurrentGear() == this) point->SetEmpty();
}

void Gear::DestroySelf() {
  if (destroyed_) return;
  // Set before any other work, so a second call made during the cleanup returns at once and
  // StandsOnPoint() is already false.
  destroyed_ = true;
  if (GearManager* manager = GearManager::instance.Get()) manager->Forget(*this);
  if (MergeManager* merge = MergeManager::instance.Get()) {
    if (GearMergeHandler* handler = mergeHandler.Get()) merge->RemoveHandler(*handler);
  }
  // Parts flying here have left their old parents; they end with this gear.
  for (const auto& h : ownedGearParts) {
    GearPart* part = h.Get();
    if (!part) continue;
    bool underThis = false;
    for (const engine::SceneObject* o = part->Object().Parent(); o; o = o->Parent()) {
      if (o == &Object()) {
        underThis = true;
        break;
      }
    }
    // Parts found under this object are destroyed along with it below, so only the others need a
    // call of their own.
    if (!underThis) GetScene().Destroy(part->Object());
  }
  GetScene().Destroy(Object());
}

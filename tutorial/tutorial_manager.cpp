/*
 * Runs the tutorial as a chain of steps held in step_: a purchase on the add card, three gear
 * drags, one merge. Events move it on: the purchase reaches HandOnObject, the board points'
 * OnOccupy reaches the ObjectReleased methods, and the gear manager's mergeHasDone reaches
 * EndTutorial through MergeHasDone. Each gear step moves the guide, restarts the hand's sweep and
 * arms its gear through BeginGearStep. The routines hold a handle instead of this and look it up
 * again after a wait, because the manager can be destroyed meanwhile. OnCreate must run before
 * Init, which relies on the loaded flag.
 */
#include "tutorial/tutorial_manager.h"

#include <algorithm>
#include <glm/common.hpp>

#include "board/draggable.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/input_handler.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "economy/upgrade_card.h"
#include "economy/upgrade_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"
#include "parts/gear_table.h"
#include "tutorial/ui_tutorial_touch_indicator.h"
#include "ui/ui_major.h"
#include "ui/ui_tap_to_speed_up.h"

namespace {

// One past the gear steps 0 to 2; HandOnObjectDrag starts MergeHand for it instead of DragHand.
constexpr int kMergeIndex = 3;
// The hand points from just below a point, so the finger and not the palm covers the gear.
constexpr float kHandBelow = 0.5f;
constexpr float kMergeHandRight = 1.0f / 3.0f;
const glm::vec3 kOnButton{75, 0, 0};

// Over the point, at the object's own height.
glm::vec3 Over(const PlacementPoint& point, float height) {
  const glm::vec3 at = point.Object().Position();
  return {at.x, height, at.z};
}

// Accepts a null gear or a gear without a Draggable, so callers can pass a lookup's result
// straight in.
void SetDraggable(Gear* gear, bool enabled) {
  Draggable* d = gear ? gear->GetDraggable() : nullptr;
  if (!d) return;
  if (enabled) {
    d->Enable();
  } else {
    d->Disable();
  }
}

}  // namespace

engine::Handle<TutorialManager> TutorialManager::instance;

void TutorialManager::OnCreate() {
  instance = engine::Handle<TutorialManager>(this);
  if (gearlevel) gearlevel->LoadValue();
  // Without the flag nothing is reset, and Init later treats the tutorial as done.
  if (!tutorialBool) {
    engine::LogError("tutorial: no \"tutorial\" value; the tutorial is skipped");
    return;
  }
  tutorialBool->LoadValue();
  if (tutorialBool->Value()) ResetValues();
}

void TutorialManager::OnDestroy() {
  // A newer manager may already have taken the slot; only the current one may empty it.
  if (instance.Get() == this) instance = nullptr;
}

void TutorialManager::ResetValues() {
  // Saved at once: the money and cards load their values when they are made, and a reset that
  // lived in memory only would be undone by the next start.
  for (Orvik::Cref::CrefBase* value :
       std::initializer_list<Orvik::Cref::CrefBase*>{money1, money2, upgrade1, upgrade2}) {
    if (!value) continue;
    value->ResetDefaultValue();
    value->SaveValue();
  }
  // Cards that are already spawned were set up from the old levels, so they are told that their
  // values changed.
  if (const UpgradeManager* upgrades = UpgradeManager::instance.Get()) {
    for (const auto& h : upgrades->spawnedCards) {
      if (UpgradeCard* card = h.Get()) card->MarkDirty();
    }
  }
}

void TutorialManager::Init() {
  InputHandler* input = InputHandler::instance.Get();
  // Input goes on first so that the early return for a finished tutorial leaves the level
  // playable. Otherwise it is switched off again below and stays off until HandOnObject or
  // EndTutorial.
  if (input) input->Enable();
  if (!tutorialBool || !tutorialBool->Value()) {
    step_ = Step::Done;
    GetScene().Destroy(Object());
    return;
  }
  if (input) input->Disable();
  // The money and the cards loaded their saved values after the reset on creation.
  ResetValues();
  if (GearManager* gears = GearManager::instance.Get()) gears->mergeHasDone.Connect(this, [this] { MergeHasDone(); });
  // The bin stays closed through all the steps; EndTutorial opens it again.
  if (PlacementPoint* bin = thrashBinPoint.Get()) bin->Disable();
  if (engine::SceneObject* guide = canvasObject.Get()) guide->SetActive(false);
  TutorialMethod();
}

void TutorialManager::TutorialMethod() {
  const UpgradeManager* upgrades = UpgradeManager::instance.Get();
  UpgradeCard* card = upgrades ? upgrades->GetCard(0) : nullptr;
  if (!card) {
    engine::LogError("tutorial: no add card to point at; the tutorial ends");
    EndTutorial();
    return;
  }
  SpawnTouchIndicator(*card);
}

// Places a tapping hand on the card and ties it to the purchase. Normally the chain is purchase,
// the hand's Hide, then HandOnObject; without a template the purchase is connected to HandOnObject
// directly.
void TutorialManager::SpawnTouchIndicator(UpgradeCard& upgradeCard) {
  if (!touchIndicator) {
    engine::LogError("tutorial: no hand template; the add card shows no hand");
    // Still advance on the purchase, or the player would be left with input off.
    upgradeCard.onSucces.Connect(this, [this] { HandOnObject(); });
    return;
  }
  engine::Scene& scene = GetScene();
  engine::SceneObject* made = nullptr;
  {
    engine::Scene::BuildScope scope(scene);
    made = &touchIndicator(scene, &upgradeCard.Object());
  }
  // The fingertip on the card's button, right of its price so the price stays readable.
  const engine::ui::Image* button = upgradeCard.buttonImage.Get();
  const engine::ui::Node* buttonNode = button ? button->Object().GetComponent<engine::ui::Node>() : nullptr;
  if (engine::ui::Node* node = made->GetComponent<engine::ui::Node>(); node && buttonNode) {
    node->anchorMin = buttonNode->anchorMin;
    node->anchorMax = buttonNode->anchorMax;
    made->SetLocalPosition(button->Object().LocalPosition() + kOnButton);
  }
  if (auto* hand = made->GetComponent<UI_TutorialTouchIndicator>()) {
    hand->TapTap();
    hand->BindFunc(upgradeCard);
  }
}

void TutorialManager::HandOnObject() {
  // Without a hand the card's connection is never dropped here, so later purchases arrive too;
  // this check ignores them.
  if (step_ != Step::AtCard) return;
  step_ = Step::Gear0;
  engine::Scene& scene = GetScene();
  // The drag hand is created under the guide, not under its marker, so hiding the marker for the
  // merge leaves the hand visible.
  if (engine::SceneObject* guide = canvasObject.Get()) guide->SetActive(true);
  if (engine::SceneObject* marker = canvasObject.Get(); marker && touchIndicator) {
    engine::Scene::BuildScope scope(scene);
    engine::SceneObject& made = touchIndicator(scene, marker);
    activeHand = engine::Handle<UI_TutorialTouchIndicator>(made.GetComponent<UI_TutorialTouchIndicator>());
  }
  RelocateCanvasObject(0);
  if (InputHandler* input = InputHandler::instance.Get()) input->Enable();
  HandOnObjectDrag(0);
  StartRoutine(AfterPurchase(engine::Handle<TutorialManager>(this)));
}

// The table's gears are read only after the wait, once the purchase has refilled it. They are kept
// in gears_ because the later steps need the same gears after they have left the table.
engine::Routine TutorialManager::AfterPurchase(engine::Handle<TutorialManager> self) {
  co_await engine::WaitMilliseconds{kRefillWaitMs};
  TutorialManager* t = self.Get();
  if (!t || t->ending_) co_return;
  for (int i = 0; i < 3; ++i) {
    const PlacementPoint* table = t->TablePoint(i);
    t->gears_[static_cast<std::size_t>(i)] = table ? table->currentGear : engine::Handle<Gear>();
  }
  if (t->BeginGearStep(0)) t->LetLiftOnly(0);
}

PlacementPoint* TutorialManager::TablePoint(int index) const {
  const auto i = static_cast<std::size_t>(index);
  return i < placementPointsOnTable.size() ? placementPointsOnTable[i].Get() : nullptr;
}

PlacementPoint* TutorialManager::BoardPoint(int index) const {
  const auto i = static_cast<std::size_t>(index);
  return i < placementPointsOnGameplay.size() ? placementPointsOnGameplay[i].Get() : nullptr;
}

Gear* TutorialManager::TutorialGear(int index) const {
  if (index < 0 || index >= 3) return nullptr;
  return LiveGear(gears_[static_cast<std::size_t>(index)]);
}

void TutorialManager::Abandon(int index) {
  engine::LogError("tutorial: the gear of step ", index + 1, " is gone (its table point ",
                   TablePoint(index) ? "is empty" : "is missing", "); the tutorial ends");
  EndTutorial();
}

// Arms one step with two listeners: lifting the gear makes the board point its home, and occupying
// that point ends the step. On a missing gear or point it has already ended the tutorial when it
// returns false, so the caller must not go on with the step.
bool TutorialManager::BeginGearStep(int index) {
  Gear* gear = TutorialGear(index);
  Draggable* draggable = gear ? gear->GetDraggable() : nullptr;
  PlacementPoint* point = BoardPoint(index);
  if (!draggable || !point) {
    Abandon(index);
    return false;
  }
  // The listeners live on the gear and the point, which can outlast the manager, so they capture
  // handles and not this.
  const engine::Handle<TutorialManager> self(this);
  const engine::Handle<Gear> lifted(gear);
  const engine::Handle<PlacementPoint> home(point);
  draggable->onInteract.Add([self, lifted, home, index] {
    TutorialManager* t = self.Get();
    if (t) t->ClickedGearObject(index);
    // The drag empties and keeps the gear's point when it starts: the board point becomes the
    // gear's home, so a drop on nothing still lands it there.
    Gear* g = LiveGear(lifted);
    PlacementPoint* p = home.Get();
    if (!g || !p) return;
    g->SetPlacementPoint(*p);
    // The table point still refers to the gear; its record must not keep a second copy of it.
    const PlacementPointManager* board = PlacementPointManager::instance.Get();
    PlacementPointSaveHandler* save = board ? board->GetPlacementPointSaveHandler() : nullptr;
    if (PlacementPoint* table = t ? t->TablePoint(index) : nullptr; save && table) save->SavePlacementPoint(*table);
  });
  // Drops listeners left on the point, so that one placement does not advance the tutorial twice.
  point->OnOccupy.Clear();
  point->OnOccupy.Add([self, index] {
    TutorialManager* t = self.Get();
    if (!t) return;
    if (index == 0) t->ObjectReleased();
    if (index == 1) t->ObjectReleased1();
    // The third gear is the merge target and must stay put. During its step gears 0, 1, 2 are
    // locked, locked, free; ObjectReleased2 frees the first two and this locks the third, giving
    // free, free, locked.
    if (index == 2) {
      t->ObjectReleased2();
      const PlacementPoint* p = t->BoardPoint(2);
      SetDraggable(p ? LiveGear(p->currentGear) : nullptr, false);
    }
  });
  return true;
}

// Sets all three gears each time, so no earlier step's state lingers: index 1 gives locked, free,
// locked. Gears that are gone are skipped.
void TutorialManager::LetLiftOnly(int index) {
  for (int i = 0; i < 3; ++i) SetDraggable(TutorialGear(i), i == index);
}

// Runs when the step's gear is lifted: the guide jumps from the table point to the board point
// where the gear should go. Clearing the listeners makes this happen once per step.
void TutorialManager::ClickedGearObject(int index) {
  Gear* gear = TutorialGear(index);
  if (Draggable* d = gear ? gear->GetDraggable() : nullptr) d->onInteract.Clear();
  engine::SceneObject* marker = canvasObject.Get();
  const PlacementPoint* point = BoardPoint(index);
  if (marker && point) marker->SetPosition(Over(*point, marker->Position().y));
}

// Puts the guide over the step's table point at its present height. The blocked points are
// disabled before the step's own point is enabled, so that point ends up open even if it were in
// both lists.
void TutorialManager::RelocateCanvasObject(int index) {
  engine::SceneObject* marker = canvasObject.Get();
  const PlacementPoint* table = TablePoint(index);
  if (marker && table) marker->SetPosition(Over(*table, marker->Position().y));
  for (const auto& h : placementPoitnsNeedToDisable) {
    if (PlacementPoint* p = h.Get()) p->Disable();
  }
  if (PlacementPoint* point = BoardPoint(index)) point->Enable();
}

void TutorialManager::ObjectReleased() {
  // Placements that arrive outside this step are ignored.
  if (step_ != Step::Gear0) return;
  if (PlacementPoint* p = BoardPoint(0)) p->OnOccupy.Clear();
  // The step advances before BeginGearStep, which may end the tutorial and set Done; assigning it
  // afterwards would overwrite that.
  step_ = Step::Gear1;
  RelocateCanvasObject(1);
  HandOnObjectDrag(1);
  if (BeginGearStep(1)) LetLiftOnly(1);
}

void TutorialManager::ObjectReleased1() {
  if (step_ != Step::Gear1) return;
  if (PlacementPoint* p = BoardPoint(1)) p->OnOccupy.Clear();
  step_ = Step::Gear2;
  RelocateCanvasObject(2);
  HandOnObjectDrag(2);
  if (!BeginGearStep(2)) return;
  LetLiftOnly(2);
  // Hides the whole guide, hand included, until PauseMarker shows it again a second later.
  if (engine::SceneObject* marker = canvasObject.Get()) marker->SetActive(false);
  StartRoutine(PauseMarker(engine::Handle<TutorialManager>(this)));
}

engine::Routine TutorialManager::PauseMarker(engine::Handle<TutorialManager> self) {
  co_await engine::WaitMilliseconds{kMarkerPauseMs};
  TutorialManager* t = self.Get();
  // EndTutorial destroys the guide, so there is nothing to show once the tutorial is ending. If
  // the merge step has begun during the pause, showing the guide brings back the hand but not the
  // marker, which ObjectReleased2 hid separately.
  if (!t || t->ending_) co_return;
  if (engine::SceneObject* marker = t->canvasObject.Get()) marker->SetActive(true);
}

void TutorialManager::ObjectReleased2() {
  if (step_ != Step::Gear2) return;
  if (PlacementPoint* p = BoardPoint(2)) p->OnOccupy.Clear();
  step_ = Step::Merge;
  // The joined gears are the two on the first board points; the third one is the target.
  for (int i = 0; i < 2; ++i) {
    const PlacementPoint* p = BoardPoint(i);
    SetDraggable(p ? LiveGear(p->currentGear) : nullptr, true);
  }
  if (engine::SceneObject* root = canvasObjectroot.Get()) root->SetActive(false);
  HandOnObjectDrag(kMergeIndex);
}

// Looks at ending_ and not at the step, so a merge made early also ends the tutorial. The early
// return keeps a second merge from spawning another tap hand.
void TutorialManager::MergeHasDone() {
  if (ending_) return;
  if (const UI_Major* major = UI_Major::instance.Get()) {
    if (UI_TapToSpeedUp* hint = major->GetTapToSpeedUp()) hint->SpawnClickerHand(touchIndicator);
  }
  EndTutorial();
}

// The common exit for success and for missing pieces. It reopens the points, drops the step
// listeners, frees the gears, turns input on and stores the result. ending_ is set first, so a
// repeated call does nothing and gearlevel rises only once.
void TutorialManager::EndTutorial() {
  if (ending_) return;
  ending_ = true;
  for (const auto& h : placementPoitnsNeedToDisable) {
    if (PlacementPoint* p = h.Get()) p->Enable();
  }
  for (int i = 0; i < 3; ++i) {
    if (PlacementPoint* p = BoardPoint(i)) {
      p->Enable();
      p->OnOccupy.Clear();
    }
    if (Gear* g = TutorialGear(i)) {
      if (Draggable* d = g->GetDraggable()) d->onInteract.Clear();
    }
  }
  // Gears being joined stay as the join left them.
  for (int i = 0; i < 3; ++i) {
    if (Gear* g = TutorialGear(i); g && g->StandsOnPoint()) SetDraggable(g, true);
  }
  if (PlacementPoint* bin = thrashBinPoint.Get()) bin->Enable();
  if (InputHandler* input = InputHandler::instance.Get()) input->Enable();
  // With false stored, the next start skips the reset in OnCreate, and Init removes the manager.
  if (tutorialBool) {
    tutorialBool->SetValue(false);
    tutorialBool->SaveValue();
  }
  if (gearlevel) {
    gearlevel->SetValue(gearlevel->Value() + 1);
    gearlevel->SaveValue();
  }
  // The sweep moves the hand each frame, so it is stopped before the hand is destroyed.
  StopRoutine(handDrag);
  handDrag = {};
  if (UI_TutorialTouchIndicator* hand = activeHand.Get()) GetScene().Destroy(hand->Object());
  if (engine::SceneObject* guide = canvasObject.Get()) GetScene().Destroy(*guide);
  step_ = Step::Done;
  StartRoutine(EndLater(engine::Handle<TutorialManager>(this)));
}

// The manager outlives EndTutorial by 210 ms. Only then are the table's spawned gears removed, and
// the manager's own object goes last because the routine still needs it until that point.
engine::Routine TutorialManager::EndLater(engine::Handle<TutorialManager> self) {
  co_await engine::WaitMilliseconds{kRefillWaitMs};
  TutorialManager* t = self.Get();
  if (!t) co_return;
  if (GearTable* table = GearTable::instance.Get()) table->RemoveAllSpawnedGears();
  t->GetScene().Destroy(t->Object());
}

void TutorialManager::HandOnObjectDrag(int index) {
  // Two sweeps would fight over the hand's position, so the old one is stopped first.
  if (handDrag) StopRoutine(handDrag);
  const engine::Handle<TutorialManager> self(this);
  handDrag = StartRoutine(index == kMergeIndex ? MergeHand(self) : DragHand(self, index));
}

// Sweeps from table point to board point of the same index, at the hand's own height. A missing
// hand or point just means no sweep; the step itself does not depend on it.
engine::Routine TutorialManager::DragHand(engine::Handle<TutorialManager> self, int index) {
  TutorialManager* t = self.Get();
  UI_TutorialTouchIndicator* hand = t ? t->activeHand.Get() : nullptr;
  const PlacementPoint* from = t ? t->TablePoint(index) : nullptr;
  const PlacementPoint* to = t ? t->BoardPoint(index) : nullptr;
  if (!hand || !from || !to) co_return;
  const float height = hand->Object().Position().y;
  const glm::vec3 start = Over(*from, height);
  const glm::vec3 target = Over(*to, height) - glm::vec3(0, 0, kHandBelow);
  co_await SweepHand(self, t->activeHand, start, target, kHoldSeconds, "DRAG");
}

// Shows a drag from the first board point to the third, where the locked target gear lies. Both
// ends get the same shift, so the path keeps its direction: a gear at x 2, z 0 is pointed at from
// about x 2.33, z -0.5. The hold is 0, so the hand starts moving at once.
engine::Routine TutorialManager::MergeHand(engine::Handle<TutorialManager> self) {
  co_await engine::WaitEndOfFrame{};
  TutorialManager* t = self.Get();
  const engine::Handle<UI_TutorialTouchIndicator> handle =
      t ? t->activeHand : engine::Handle<UI_TutorialTouchIndicator>();
  UI_TutorialTouchIndicator* hand = handle.Get();
  const PlacementPoint* from = t ? t->BoardPoint(0) : nullptr;
  const PlacementPoint* to = t ? t->BoardPoint(2) : nullptr;
  if (!hand || !from || !to) co_return;
  const float height = hand->Object().Position().y;
  const glm::vec3 shift(kMergeHandRight, 0, -kHandBelow);
  const glm::vec3 start = Over(*from, height) + shift;
  const glm::vec3 target = Over(*to, height) + shift;
  co_await SweepHand(self, handle, start, target, 0, "DRAG to merge");
}

// The hand moves from start to target again and again, pressing at each new sweep; it waits
// `holdSeconds` of each sweep over the start.
engine::Routine TutorialManager::SweepHand(engine::Handle<TutorialManager> self,
                                           engine::Handle<UI_TutorialTouchIndicator> handle, glm::vec3 start,
                                           glm::vec3 target, float holdSeconds, const char* text) {
  float timer = 0;
  for (;;) {
    co_await engine::WaitEndOfFrame{};
    TutorialManager* t = self.Get();
    UI_TutorialTouchIndicator* hand = handle.Get();
    // Either object can vanish between frames, so both are looked up each time. Setting
    // handHasReached to false also ends the sweep.
    if (!t || !hand || !t->handHasReached) co_return;
    // The timer starts at 0, so the first press and caption come when the second sweep begins.
    // With a hold of 0.2 the hand is at the start at 0.1 s and 60% of the way at 0.6 s. A frame
    // can carry the timer past one second, say to 1.02; the clamp keeps the hand on the target.
    if (timer < kHandSeconds) {
      timer += t->Time().deltaTime;
    } else {
      timer = 0;
      hand->PressOnce();
      hand->SetText(text);
    }
    const glm::vec3 at =
        timer < holdSeconds ? start : glm::mix(start, target, std::clamp(timer / kHandSeconds, 0.0f, 1.0f));
    // A world position is written each frame, so moving the guide, the hand's parent, does not
    // carry the hand off its path.
    hand->Object().SetPosition(at);
  }
}

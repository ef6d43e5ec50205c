#pragma once
// Leads a new player through the first minute: buy the add card, drag the three table gears onto
// three marked board points, join two complete gears. Until the end is stored every start begins
// again at the add card, with the money and the two card levels back at their defaults.
//
// Only the step's gear can be lifted and only the step's board point takes it; the bin refuses
// the tutorial's gears. A step that finds its gear gone logs and ends the tutorial, so a missing
// gear can never leave the player stuck with input off.
#include <array>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/template_registry.h"

class Gear;
class PlacementPoint;
class UpgradeCard;
class UI_TutorialTouchIndicator;

class TutorialManager : public engine::Component {
 public:
  /// Milliseconds between the add card's purchase and the first gear's step (the refill lands).
  static constexpr int kRefillWaitMs = 210;
  /// Milliseconds the marker stays hidden while the third gear's step begins.
  static constexpr int kMarkerPauseMs = 1000;
  /// The hand's drag lasts this long and holds at its start for the first kHoldSeconds.
  static constexpr float kHandSeconds = 1;
  static constexpr float kHoldSeconds = 0.2f;

  /// Where the tutorial stands; the order is the order of the steps.
  enum class Step { AtCard, Gear0, Gear1, Gear2, Merge, Done };

  static engine::Handle<TutorialManager> instance;

  Orvik::Cref::CrefBOOL* tutorialBool = nullptr;
  Orvik::Cref::CrefINT* gearlevel = nullptr;
  engine::TemplateRegistry::Builder touchIndicator;
  Orvik::Cref::CrefFLOAT* money1 = nullptr;
  Orvik::Cref::CrefULONG* money2 = nullptr;
  Orvik::Cref::CrefINT* upgrade1 = nullptr;
  Orvik::Cref::CrefINT* upgrade2 = nullptr;
  /// The guide that hovers over the point to use; the drag hand hangs under it.
  engine::Handle<engine::SceneObject> canvasObject;
  /// The guide's marker under canvasObject, hidden for the last step (the hand stays).
  engine::Handle<engine::SceneObject> canvasObjectroot;
  std::vector<engine::Handle<PlacementPoint>> placementPointsOnTable;
  std::vector<engine::Handle<PlacementPoint>> placementPointsOnGameplay;
  std::vector<engine::Handle<PlacementPoint>> placementPoitnsNeedToDisable;
  /// The bin's point: not interactable while the tutorial runs.
  engine::Handle<PlacementPoint> thrashBinPoint;
  engine::Handle<UI_TutorialTouchIndicator> activeHand;
  bool handHasReached = true;
  engine::RoutineHandle handDrag;

  /// Becomes the instance, loads the flag and, while it is pending, resets the money and levels.
  void OnCreate() override;
  void OnDestroy() override;

  /// The last step of the level's start-up: removes the manager when the tutorial is done,
  /// otherwise resets the values the loads before it brought back and points at the add card.
  void Init();
  void TutorialMethod();
  void SpawnTouchIndicator(UpgradeCard& upgradeCard);
  /// The add card was bought: the hand moves to the board and the first gear's step begins.
  void HandOnObject();
  void ObjectReleased();
  void ObjectReleased1();
  void ObjectReleased2();
  /// A complete gear was made: the tap hand shows and the tutorial ends.
  void MergeHasDone();
  void EndTutorial();
  void ClickedGearObject(int index);
  void RelocateCanvasObject(int index);
  void HandOnObjectDrag(int index);

  Step CurrentStep() const { return step_; }
  /// The gear step i moves (nullptr before the refill or once it is gone).
  Gear* TutorialGear(int index) const;
  /// Table point i, where gear i waits; board point i, where it goes (nullptr outside 0..2).
  PlacementPoint* TablePoint(int index) const;
  PlacementPoint* BoardPoint(int index) const;

 private:
  void ResetValues();
  /// Step `index`'s gear: re-homed to its board point when lifted, the only tutorial gear that
  /// can be lifted, and the board point's placement ends the step. False when it is missing.
  bool BeginGearStep(int index);
  /// Of the tutorial's gears, only this one can be lifted.
  void LetLiftOnly(int index);
  /// Ends the tutorial because a step's gear is gone, logging which.
  void Abandon(int index);
  void SetPointsInteractable(bool interactable);

  static engine::Routine AfterPurchase(engine::Handle<TutorialManager> self);
  static engine::Routine PauseMarker(engine::Handle<TutorialManager> self);
  static engine::Routine EndLater(engine::Handle<TutorialManager> self);
  static engine::Routine DragHand(engine::Handle<TutorialManager> self, int index);
  static engine::Routine MergeHand(engine::Handle<TutorialManager> self);
  static engine::Routine SweepHand(engine::Handle<TutorialManager> self,
                                   engine::Handle<UI_TutorialTouchIndicator> handle, glm::vec3 start, glm::vec3 target,
                                   float holdSeconds, const char* text);

  Step step_ = Step::AtCard;
  std::array<engine::Handle<Gear>, 3> gears_;
  bool ending_ = false;
};

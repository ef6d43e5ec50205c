#pragma once
// A board slot that holds at most one gear. Its neighbour list is its edges in the board's graph,
// along which gears mesh and pass parts.
#include <cstdint>
#include <vector>

#include "board/placement_point_type.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/callbacks.h"

class Gear;
class MultiplierGear;
class PlacementPointManager;
struct PlacementReferences;

class PlacementPoint : public engine::Component {
 public:
  /// Milliseconds between a checking placement and the start of its sorting pass.
  static constexpr int kMergeCheckDelayMs = 200;

  // What every frame's walk and turn read come first.
  std::vector<engine::Handle<PlacementPoint>> neighbours;
  engine::Handle<Gear> currentGear;
  PlacementPointType pointType = PlacementPointType::normal;
  float rotateMultiply = 1;
  bool isFull = false;
  bool canRotateMultiplier = false;
  bool HaveConnectionToMultiplier = false;
  engine::Handle<::MultiplierGear> MultiplierGear;

  engine::ui::Callbacks<> OnOccupy;
  engine::ui::Callbacks<> OnEmpty;
  std::int32_t id = 0;
  engine::Handle<engine::SceneObject> hoverObject;
  engine::RoutineHandle hoverCorRef;
  engine::RoutineHandle hoverCorFullRef;
  bool isCheckedTemp = false;
  bool isPlaceable = true;
  bool interactable = true;
  /// The lifted gear the point is kept for until its drop, so it can always go back.
  engine::Handle<Gear> reservedFor;
  /// Part levels of a gear authored on the point; it stands there only on a board that starts as
  /// authored, or one whose save has no record of the point yet.
  std::vector<std::int32_t> authoredGear;

  Gear* GetCurrentGear() const;
  /// The point's gear while it stands here; nullptr when empty, or when the gear the point still
  /// refers to has a home elsewhere (a table gear the tutorial moved), so it is counted once.
  Gear* StandingGear() const;
  PlacementPointType GetPointType() const { return pointType; }
  std::int32_t ID() const { return id; }
  void SetID(std::int32_t value) { id = value; }
  const std::vector<engine::Handle<PlacementPoint>>& GetNeigbors() const { return neighbours; }
  bool IsPlaceable() const { return isPlaceable; }
  void SetPlaceable(bool placeable) { isPlaceable = placeable; }
  bool Interactable() const { return interactable; }

  /// A main point makes its main gear here.
  void OnFirstFrame() override;

  /// Puts newGear on the point, saves and, with checkNeigbours, starts the sorting pass 200 ms
  /// later (the caller goes on meanwhile). The lose check runs once no placement is sorting.
  void Occupy(Gear& newGear, bool checkNeigbours);
  /// Takes the gear off the point; the gear itself is left alone.
  void SetEmpty();
  /// Destroys the gear standing here and clears the point, without callbacks or saving.
  void TrashCanDestroyer();
  /// Saves a normal point.
  void SaveThis();
  /// Rebuilds the point from its board record.
  void LoadSave(const PlacementReferences& record);
  bool IsFull() const { return isFull; }
  /// Empty and not kept for a lifted gear other than gear (nullptr: for any lifted gear).
  bool IsFreeFor(const Gear* gear) const;
  /// Puts the authored gear on the point through Occupy, as any placement.
  void PlaceAuthoredGear();
  /// The levels of the gear's parts in the gear's order; empty without a gear.
  std::vector<std::int32_t> GetGearPartsOnThis() const;
  /// Shows the highlight for 0.1 s from now.
  void RevealHoverObject();
  /// Punches the gear once per hover episode.
  void PlayPunchRotate();
  void CheckHaveConnectionToMain();
  /// Turns the gear by its frame's share of rotate x rotateMultiply.
  void CallRotate(float rotate);
  void CallResetRotateBool();
  void Enable() { interactable = true; }
  void Disable() { interactable = false; }

 private:
  static engine::Routine OccupyRoutine(engine::Handle<PlacementPoint> self, engine::Handle<Gear> gear,
                                       bool checkNeigbours);
  /// The sorting pass of a placement, then the lose check once no placement is sorting.
  static engine::Routine SortThenCheckLoss(engine::Handle<PlacementPointManager> board, engine::Handle<Gear> gear);
  static engine::Routine HoverTimer(engine::Handle<PlacementPoint> self);
  static engine::Routine PunchTimer(engine::Handle<PlacementPoint> self);
  void SaveToHandler();
};

#pragma once
// Turns the board once per frame: finds the gears meshing with the main gear through the main
// points' neighbours, turns the main gear and every connected gear by the board speed (each pays
// as it turns), then clears the per-frame flags, so a connection lasts exactly one frame.
#include <optional>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/result.h"
#include "engine/routine.h"

class PlacementPoint;
class PlacementPointManager;

class GearRotator : public engine::Component {
 public:
  static engine::Handle<GearRotator> instance;

  /// Speed factor of one double-speed grant.
  static constexpr float kDoubleSpeedFactor = 3;

  engine::Handle<PlacementPointManager> placementPointManager;
  /// The board speed in degrees per second.
  Orvik::Cref::CrefFLOAT* rotateAmount = nullptr;
  std::vector<engine::Handle<PlacementPoint>> mainPoints;
  bool canRotate = false;
  float multiplier = 1;

  /// Becomes the instance and collects the board's main points.
  void OnCreate() override;
  void OnFrame() override;

  /// The board speed times the double-speed factor; tells the multiplier gears their speed.
  float GetRotateSpeed();
  /// The same without telling anyone.
  float CurrentSpeed() const;
  void EnableRotation() { canRotate = true; }
  void DisableRotation() { canRotate = false; }
  /// Triples the speed for `seconds` of game time; a grant while one runs restarts the full time.
  /// Refused (and logged) on an inactive object.
  engine::Status ChangeMultiplier(float seconds);
  /// Game time at which the running double speed ends; nothing while none runs.
  std::optional<double> MultiplierEndTime() const;

 private:
  engine::RoutineHandle _resetRoutine;
  double _multiplierEnd = 0;
};

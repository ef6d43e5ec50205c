#pragma once
// Reads the finger once per frame: a press taps (speeds the board up, opens a locked area), a
// press held past waitTime lifts the gear under it (at once on a table point), and the release
// drops a lifted gear. A second finger counts as a release.
#include <cstdint>
#include <optional>

#include "board/board_layers.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/result.h"
#include "engine/routine.h"

class DragHandler;
class RaycastController;
class RotationSpeedHandler;

class InputHandler : public engine::Component {
 public:
  static engine::Handle<InputHandler> instance;

  /// Seconds a press on a board gear lasts before it lifts the gear.
  static constexpr float kHoldSeconds = 0.125f;

  engine::Handle<RaycastController> raycastController;
  engine::Handle<DragHandler> dragHandler;
  engine::Handle<RotationSpeedHandler> rotationSpeedHandler;
  std::uint32_t layerMask = 1u << kPlacementPointLayer;
  float tempVal = 0;
  bool ispressing = false;
  float waitTime = kHoldSeconds;
  bool isActive = true;
  bool autoClick = false;

  void OnCreate() override;
  void OnFrame() override;
  /// A press held while the window loses focus lifts nothing when it comes back.
  void OnFocusChanged(bool focused) override;

  void Enable() { isActive = true; }
  void Disable() { isActive = false; }
  void Toggle(bool toggle) { isActive = toggle; }
  /// Taps every frame for `seconds` of game time; a grant while one runs restarts the full time.
  /// Refused (and logged) on an inactive object.
  engine::Status EnableAutoClick(float seconds);
  /// Game time at which the running auto-click ends; nothing while none runs.
  std::optional<double> AutoClickEndTime() const;
  /// The press probe: a press on a table point lifts its gear at once.
  void CheckPlacement();

 private:
  engine::RoutineHandle _autoClickRoutine;
  double _autoClickEnd = 0;
};

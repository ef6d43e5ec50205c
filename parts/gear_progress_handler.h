#pragma once
// The part-level progress: every sold gear whose star reaches the bar counts one; a full bar
// raises the part level 0.5 s after the last accepted count, and the count starts again from 0.
// Counts that arrive while the bar is full are held back and go to the next level's bar.
//
// Once every part level is unlocked (the level has reached the number of part levels) the bar
// reads full, increases are ignored, and nothing reads an unlock count past the last one.
#include <cstdint>
#include <memory>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/signal.h"

class GearUnlockProgress;
struct GearTableAssets;

class GearProgressHandler : public engine::Component {
 public:
  /// Seconds between the last accepted count and the level check.
  static constexpr float kLevelCheckDelay = 0.5f;

  static engine::Handle<GearProgressHandler> instance;
  /// The part level rose to this new level: the HUD refreshes the next-unlock icon, empties the
  /// bar and reveals the unlock pop-up.
  engine::Signal<std::int32_t> partLevelUnlocked;

  Orvik::Cref::CrefINT* gearPartLevel = nullptr;
  Orvik::Cref::CrefINT* gearPartProgress = nullptr;
  Orvik::Cref::CrefEvent* onGearProgressChange = nullptr;
  GearUnlockProgress* gearUnlockProgress = nullptr;
  std::int32_t temporariyClamper = 0;
  engine::RoutineHandle checkLevelCor;
  /// Keeps the unlock counts alive while the handler refers to them.
  std::shared_ptr<const GearTableAssets> assets;

  /// Lets the unlock counts take remote data.
  void OnCreate() override;
  /// Becomes the instance, loads the level and the count, and levels up at once when the stored
  /// bar is full. Runs once per level start, before the HUD reads the bar.
  void Init();

  /// Sold gears the current level needs; at the last level (or past the authored counts) the last
  /// count, so the figure stays readable.
  std::int32_t GetCurrentMaxProgress() const;
  std::int32_t GetCurrentProgress() const;
  /// The bar's fill, 0 to 1; 1 once every level is unlocked.
  float GetCurrentProgressPercent() const;
  std::int32_t GetGearPartLevel() const;

  /// Counts `amount` sold gears (the star calls it with 1 per gear).
  void IncreaseProgress(std::int32_t amount);
  /// Raises the level when the bar is full.
  void CheckProgress();

  /// The number of part levels: the part manager's, or the number of unlock counts without one.
  std::int32_t LevelCount() const;
  /// Every part level is unlocked.
  bool IsAtLastLevel() const;
  /// A level check is waiting.
  bool IsCheckPending() const;

 private:
  static engine::Routine CheckLater(engine::Handle<GearProgressHandler> self);
  void StartCheck();
  std::int32_t Level() const;
  std::int32_t Progress() const;
};

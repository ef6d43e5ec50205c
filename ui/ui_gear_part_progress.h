#pragma once
// The part-level progress bar of the heads-up display: the bar filled by the fraction of sold
// gears the next part level needs, "count/needed" on it, and the icon and number of the level it
// unlocks. Flying stars aim at its target and pulse the icon as they land. Once every part level
// is unlocked the widget goes away for good.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/tween.h"

class PartIcon;
namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

class UI_GearPartProgress : public engine::Component {
 public:
  static constexpr float kFillSeconds = 0.5f;
  static constexpr float kPulseScale = 1.5f;
  static constexpr float kPulseSeconds = 0.2f;
  /// Seconds the icon stays enlarged after the last star before it shrinks back.
  static constexpr float kPulseHold = 0.1f;

  engine::Handle<engine::ui::Image> progressBar;
  engine::Handle<PartIcon> nextUnlockIcon;
  engine::Handle<engine::ui::Label> progressText;
  engine::Handle<engine::ui::Label> levelText;
  /// The current part level; when unset, the progress handler's.
  Orvik::Cref::CrefINT* level = nullptr;
  engine::Handle<engine::SceneObject> target;
  engine::RoutineHandle corref;

  engine::SceneObject* GetTarget() const { return target.Get(); }

  /// Shows the bar once the level has started (the progress handler is initialised by then) and
  /// follows every change of the count and of the part level.
  void OnFirstFrame() override;
  void OnDestroy() override;

  /// UpdateProgress, then UpdateNextUnlockIcon.
  void Init();
  /// Tweens the fill to the current fraction and writes "count/needed"; at the last part level
  /// hides the widget and does nothing else.
  void UpdateProgress();
  /// The icon and number of the next level to unlock; at the last part level hides the widget.
  void UpdateNextUnlockIcon();
  /// Empties the bar at once.
  void ResetProgressBar();
  /// A pulse of the icon; pulses close together make one, which ends kPulseHold after the last.
  void AnimateIcon();

  /// The part level the widget reads, or -1 without a level value or progress handler.
  std::int32_t CurrentLevel() const;
  /// True once every part level is unlocked (the widget is hidden then).
  bool AtLastLevel() const;

 private:
  static engine::Routine ShrinkIconLater(engine::Handle<UI_GearPartProgress> self);
  bool HideAtLastLevel();
  void Listen();
  void Unlisten();

  engine::TweenHandle fillTween_;
  engine::TweenHandle iconTween_;
  Orvik::Cref::CrefEvent* listening_ = nullptr;
  Orvik::Cref::CrefINT* listeningLevel_ = nullptr;
  bool reportedNoHandler_ = false;
};

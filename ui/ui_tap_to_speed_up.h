#pragma once
// The hint that invites the player to tap to speed the gears up. Every speed-up tap hides it and
// it comes back 3 seconds after the last one; it never shows while the tutorial runs. It fades
// in and out rather than growing and shrinking, so its text keeps its size while it comes and goes.
//
// The component sits above the hint's node, not on it: hiding deactivates the node, and the
// pending reveal must outlive that.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/template_registry.h"
#include "engine/tween.h"

namespace engine::ui {
class Group;
class Label;
}  // namespace engine::ui

class UI_TapToSpeedUp : public engine::Component {
 public:
  static constexpr float kRevealDelay = 3;
  static constexpr float kRevealSeconds = 0.3f;
  static constexpr float kHideSeconds = 0.2f;

  engine::Handle<engine::ui::Label> text;
  engine::Handle<engine::SceneObject> root;
  engine::Handle<engine::ui::Group> group;  ///< on root: fades the hint
  /// True while the tutorial runs.
  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  engine::RoutineHandle revealCor;

  /// Hidden from the start while the tutorial runs.
  void OnCreate() override;
  /// Shows the hint, unless the tutorial runs.
  void Reveal();
  /// Hides the hint and restarts the wait before it shows again.
  void Hide();
  /// The tutorial's tapping hand: an indicator from the template under the heads-up display,
  /// 150 units right of where it lands, tapping (its animation's "taptap"), captioned "Click",
  /// growing for 5 s and gone after 6 s.
  void SpawnClickerHand(const engine::TemplateRegistry::Builder& touchIndicator);

  /// The hint's node is active (it may still be fading in or out).
  bool IsShown() const;

 private:
  static engine::Routine RevealLater(engine::Handle<UI_TapToSpeedUp> self);
  bool TutorialRuns() const { return tutorial && tutorial->Value(); }

  engine::TweenHandle fadeTween_;
};

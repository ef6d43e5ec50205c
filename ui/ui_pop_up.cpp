/*
 * Opening, closing and answering work on one fade handle and one named delayed call, and each
 * opening or closing first cancels what the previous one left running. An answer runs the action
 * stored by the opener and then closes. Missing root or button handles are passed over, so a
 * partly built pop-up still takes its calls.
 */
#include "ui/ui_pop_up.h"

#include "engine/easing.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tween_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"

namespace {

void SetShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.Get()) b->Object().SetActive(shown);
}

}  // namespace

void UI_PopUp::Open() {
  engine::ui::Group* group = root.Get();
  if (group) {
    group->Object().SetActive(true);
    group->SetOpacity(0);
    engine::TweenRunner& tweens = GetScene().Tweens();
    // The earlier fade must end first, or two tweens would write the same opacity.
    tweens.Kill(fade_);
    fade_ = tweens
                .TweenFloat(
                    group->RawHandle(), [group = root] { return group->GetOpacity(); },
                    [group = root](float o) { group->SetOpacity(o); }, 1.0f, kFadeSeconds)
                .Ease(engine::Easing::OutQuad);
  }
  SetShown(noThanksButton, false);
  // A reopened pop-up waits its full time again: the earlier opening's call must not show it.
  CancelCall(kEnableNoThanksCall);
  CallLater(kEnableNoThanksCall, kNoThanksDelaySeconds, [this] { EnableNoThanksButton(); });
}

void UI_PopUp::EnableNoThanksButton() { SetShown(noThanksButton, true); }

// Stored actions survive closing, so the next opening answers with them unless they are replaced.
void UI_PopUp::Close() {
  CancelCall(kEnableNoThanksCall);
  GetScene().Tweens().Kill(fade_);
  fade_ = {};
  if (engine::ui::Group* group = root.Get()) group->Object().SetActive(false);
}

bool UI_PopUp::IsOpen() const {
  const engine::ui::Group* group = root.Get();
  // A pop-up under a hidden parent counts as closed, even when its own object is active.
  return group && group->Object().ActiveInHierarchy();
}

void UI_PopUp::PressedGet() {
  // The action runs before the close, so an action that reopens this same pop-up would see it
  // closed again.
  if (OnPressedGet) OnPressedGet();
  Close();
}

void UI_PopUp::PressedNoThanks() {
  if (OnPressedNoThanks) OnPressedNoThanks();
  Close();
}

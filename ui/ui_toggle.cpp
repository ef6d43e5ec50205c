/*
 * Fades the display's groups together by tweening one stored opacity and copying it to each of
 * them. OpenUI and CloseUI go through Fade, which ends in Apply; SetShown goes to Apply at once.
 * Either way a running fade is killed first, so two never write the opacity at the same time.
 */
#include "ui/ui_toggle.h"

#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/group.h"
#include "ui/tap_to_start.h"

engine::Handle<UIToggle> UIToggle::instance;

void UIToggle::OnFirstFrame() {
  instance = engine::Handle<UIToggle>(this);
  // Under the start overlay the display waits, hidden, for the first press to fade it in.
  if (TapToStart::Waiting(GetScene())) SetShown(false);
}

void UIToggle::SetShown(bool open) {
  GetScene().Tweens().Kill(fade_);
  Apply(open);
}

// Sets the final opacity together with the touch flags. Group handles that lead nowhere are
// skipped.
void UIToggle::Apply(bool open) {
  SetOpacity(open ? 1.0f : 0.0f);
  auto apply = [open](engine::ui::Group* g) {
    if (!g) return;
    g->interactable = open;
    g->blocksPointer = open;
  };
  apply(group.Get());
  for (const auto& h : alsoFaded) apply(h.Get());
}

void UIToggle::SetOpacity(float opacity) {
  // Kept so that a fade starts from what is on the screen: closing at 0.4 runs from 0.4 to 0,
  // still over the full 0.2 s.
  opacity_ = opacity;
  if (engine::ui::Group* g = group.Get()) g->SetOpacity(opacity);
  for (const auto& h : alsoFaded) {
    if (engine::ui::Group* g = h.Get()) g->SetOpacity(opacity);
  }
}

void UIToggle::OnDestroy() {
  // A newer toggle may have taken the place already.
  if (instance.Get() == this) instance = {};
}

void UIToggle::OpenUI() { Fade(true); }

void UIToggle::CloseUI() { Fade(false); }

void UIToggle::Fade(bool open) {
  engine::TweenRunner& tweens = GetScene().Tweens();
  tweens.Kill(fade_);
  const engine::Handle<UIToggle> h(this);
  // The flags wait for the end of the tween, so a display fading in takes no touches until it is
  // fully shown. The callbacks hold handles rather than `this`, and the last one checks that the
  // toggle still lives.
  fade_ = tweens
              .TweenFloat(
                  RawHandle(), [h] { return h->opacity_; }, [h](float o) { h->SetOpacity(o); }, open ? 1.0f : 0.0f,
                  kFadeSeconds)
              .Then([self = engine::Handle<UIToggle>(this), open] {
                if (UIToggle* t = self.Get()) t->Apply(open);
              });
}

#include "ui/ui_toggle.h"

#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/group.h"

engine::Handle<UIToggle> UIToggle::instance;

void UIToggle::OnFirstFrame() { instance = engine::Handle<UIToggle>(this); }

void UIToggle::OnDestroy() {
  if (instance.Get() == this) instance = {};
}

void UIToggle::OpenUI() { Fade(true); }

void UIToggle::CloseUI() { Fade(false); }

void UIToggle::Fade(bool open) {
  engine::ui::Group* g = group.Get();
  if (!g) return;
  engine::TweenRunner& tweens = GetScene().Tweens();
  tweens.Kill(fade_);
  const engine::Handle<engine::ui::Group> h = group;
  fade_ = tweens
              .TweenFloat(
                  g->RawHandle(), [h] { return h->GetOpacity(); }, [h](float o) { h->SetOpacity(o); },
                  open ? 1.0f : 0.0f, kFadeSeconds)
              .Then([h, open] {
                if (engine::ui::Group* done = h.Get()) {
                  done->SetOpacity(open ? 1.0f : 0.0f);
                  done->interactable = open;
                  done->blocksPointer = open;
                }
              });
}

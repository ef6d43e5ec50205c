/*
 * Fades the tap hint out on each Hide and back in after a wait, and builds the tutorial's tapping
 * hand. Hide starts the fade and replaces the pending wait in revealCor; when that wait ends,
 * RevealLater calls Reveal, which asks again whether the tutorial runs. Both directions pass
 * fadeTween_ to FadeGroup, so one fade takes over from the other.
 */
#include "ui/ui_tap_to_speed_up.h"

#include "engine/animation_controller.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/label.h"
#include "engine/ui/overlay.h"
#include "ui/group_fade.h"
#include "ui/ui_major.h"

namespace {

constexpr float kHandOffset = 150;
constexpr float kHandGrowSeconds = 5;
constexpr float kHandLifetime = 6;
constexpr float kCaptionPulseSeconds = 0.3f;

}  // namespace

void UI_TapToSpeedUp::OnCreate() {
  if (TutorialRuns()) Hide();
}

bool UI_TapToSpeedUp::IsShown() const {
  const engine::SceneObject* node = root.Get();
  return node && node->ActiveSelf();
}

void UI_TapToSpeedUp::Reveal() {
  // A wait that ends during the tutorial is spent here and not started again; the hint then needs
  // another Hide, or a direct Reveal, to come back.
  if (TutorialRuns()) return;
  engine::SceneObject* node = root.Get();
  if (!node) return;
  node->SetActive(true);
  fadeTween_ = FadeGroup(GetScene(), group, root, 1.0f, kRevealSeconds, false, fadeTween_);
}

void UI_TapToSpeedUp::Hide() {
  // A reveal still fading in would otherwise fight the fade out and leave the hint half shown:
  // FadeGroup ends it first.
  if (root.Get()) fadeTween_ = FadeGroup(GetScene(), group, root, 0.0f, kHideSeconds, true, fadeTween_);
  // Without stopping the old wait, the first of several quick taps would bring the hint back 3 s
  // after itself instead of after the last.
  StopRoutine(revealCor);
  revealCor = StartRoutine(RevealLater(engine::Handle<UI_TapToSpeedUp>(this)));
}

// Static and given a handle, because the component may be destroyed during the wait; the handle is
// looked up only after it.
engine::Routine UI_TapToSpeedUp::RevealLater(engine::Handle<UI_TapToSpeedUp> self) {
  co_await engine::WaitSeconds{kRevealDelay};
  UI_TapToSpeedUp* hint = self.Get();
  if (!hint) co_return;
  // This wait is over, so its handle is dropped before the reveal and a later Hide has no finished
  // routine to stop.
  hint->revealCor = {};
  hint->Reveal();
}

void UI_TapToSpeedUp::SpawnClickerHand(const engine::TemplateRegistry::Builder& touchIndicator) {
  const UI_Major* major = UI_Major::instance.Get();
  // Both the template and the display are needed; the warning names the template first when both
  // are absent.
  if (!touchIndicator || !major) {
    engine::LogWarning("tap hint: no ", touchIndicator ? "heads-up display" : "touch indicator template",
                       " for the tapping hand; it is not shown");
    return;
  }
  engine::Scene& scene = GetScene();
  engine::SceneObject* hand = nullptr;
  {
    engine::Scene::BuildScope scope(scene);
    hand = &touchIndicator(scene, &major->Object());
    // It points at the board, so it takes no room from it.
    if (!hand->GetComponent<engine::ui::Overlay>()) hand->AddComponent<engine::ui::Overlay>();
  }
  // The offset is added to where the template put the hand: one placed at x = 20 ends at 170.
  glm::vec3 at = hand->LocalPosition();
  at.x += kHandOffset;
  hand->SetLocalPosition(at);
  if (engine::AnimationController* animator = hand->GetComponentInChildren<engine::AnimationController>(true)) {
    animator->SetTrigger("taptap");
  } else {
    engine::LogWarning("tap hint: the touch indicator has no animation; the tapping hand stands still");
  }
  engine::TweenRunner& tweens = scene.Tweens();
  tweens.TweenScale(*hand, 2.0f, kHandGrowSeconds);
  if (engine::ui::Label* caption = hand->GetComponentInChildren<engine::ui::Label>(true)) {
    caption->SetText("Click");
    tweens.TweenScale(caption->Object(), 1.1f, kCaptionPulseSeconds).Loop(-1, engine::LoopMode::Yoyo);
  }
  // Growth ends after 5 s, so the hand stays at double size for its last second.
  scene.DestroyAfter(*hand, kHandLifetime);
}

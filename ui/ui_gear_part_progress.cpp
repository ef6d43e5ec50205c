/*
 * Keeps the progress bar, its count and the next-unlock badge in step with the progress handler.
 * Listen subscribes to count changes, which refresh the bar, and to part-level changes, which
 * refresh bar and badge. Both refreshes first check for the last level and hide the widget there.
 * The icon pulse runs apart from this, as a grow tween followed by a delayed shrink that each new
 * pulse restarts.
 */
#include "ui/ui_gear_part_progress.h"

#include <string>

#include "core/cref_subscriber.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "parts/gear_progress_handler.h"
#include "ui/part_icon.h"

namespace {

GearProgressHandler* Progress() { return GearProgressHandler::instance.Get(); }

}  // namespace

void UI_GearPartProgress::OnFirstFrame() {
  // Subscribes before the first draw, because Init may hide the widget.
  Listen();
  Init();
}

void UI_GearPartProgress::OnDestroy() { Unlisten(); }

void UI_GearPartProgress::Unlisten() {
  using Orvik::Cref::CrefSubscriber;
  // Unsubscribes from the remembered events, not from whatever level or the handler points to now.
  if (listening_) listening_->RemoveEvent(CrefSubscriber::Bind(this, &UI_GearPartProgress::UpdateProgress));
  if (listeningLevel_) listeningLevel_->RemoveEvent(CrefSubscriber::Bind(this, &UI_GearPartProgress::Init));
  listening_ = nullptr;
  listeningLevel_ = nullptr;
}

void UI_GearPartProgress::Listen() {
  using Orvik::Cref::CrefSubscriber;
  // Drops earlier subscriptions first, so calling this again does not make one change arrive
  // twice.
  Unlisten();
  GearProgressHandler* progress = Progress();
  if (Orvik::Cref::CrefEvent* change = progress ? progress->onGearProgressChange : nullptr) {
    change->AddEvent(CrefSubscriber::Bind(this, &UI_GearPartProgress::UpdateProgress));
    listening_ = change;
  }
  // The part level can also rise by a join; the bar then shows the new level's count and icon.
  if (Orvik::Cref::CrefINT* partLevel = level ? level : progress ? progress->gearPartLevel : nullptr) {
    partLevel->AddEvent(CrefSubscriber::Bind(this, &UI_GearPartProgress::Init));
    listeningLevel_ = partLevel;
  }
}

std::int32_t UI_GearPartProgress::CurrentLevel() const {
  if (level) return level->Value();
  const GearProgressHandler* progress = Progress();
  return progress ? progress->GetGearPartLevel() : -1;
}

bool UI_GearPartProgress::AtLastLevel() const {
  const GearProgressHandler* progress = Progress();
  // Levels count from 0: with 5 levels, level 4 is the last. Without a handler the answer is
  // false, so the widget is not hidden.
  return progress && CurrentLevel() >= progress->LevelCount() - 1;
}

bool UI_GearPartProgress::HideAtLastLevel() {
  if (!AtLastLevel()) return false;
  // Nothing in this class activates the widget again.
  Object().SetActive(false);
  return true;
}

void UI_GearPartProgress::Init() {
  UpdateProgress();
  UpdateNextUnlockIcon();
}

void UI_GearPartProgress::UpdateProgress() {
  const GearProgressHandler* progress = Progress();
  if (!progress) {
    // Changes can call this many times; the flag keeps the warning to one line.
    if (!reportedNoHandler_) engine::LogWarning("progress bar: no progress handler in this level; the bar stays empty");
    reportedNoHandler_ = true;
    return;
  }
  if (HideAtLastLevel()) return;
  if (engine::ui::Image* bar = progressBar.Get()) {
    engine::TweenRunner& tweens = GetScene().Tweens();
    // A newer count wins over a fill still on its way to an older one.
    tweens.Kill(fillTween_);
    // The tween outlives this call, so its callbacks capture a copy of the handle.
    const engine::Handle<engine::ui::Image> h = progressBar;
    fillTween_ = tweens.TweenFloat(
        bar->RawHandle(), [h] { return h->GetFill(); }, [h](float f) { h->SetFill(f); },
        progress->GetCurrentProgressPercent(), kFillSeconds);
  }
  if (engine::ui::Label* text = progressText.Get()) {
    text->SetText(std::to_string(progress->GetCurrentProgress()) + "/" +
                  std::to_string(progress->GetCurrentMaxProgress()));
  }
}

void UI_GearPartProgress::UpdateNextUnlockIcon() {
  const GearProgressHandler* progress = Progress();
  if (!progress || HideAtLastLevel()) return;
  // The table already brings the current level's parts; the badge shows the one still to come.
  const std::int32_t next = progress->GetGearPartLevel() + 1;
  // The icon takes the level counted from 0 and the label shows it counted from 1: at part level 2
  // the icon gets 3 and the text is "4".
  if (PartIcon* icon = nextUnlockIcon.Get()) icon->Show(next);
  if (engine::ui::Label* text = levelText.Get()) text->SetText(std::to_string(next + 1));
}

void UI_GearPartProgress::ResetProgressBar() {
  // A fill still running would overwrite the zero on its next step.
  GetScene().Tweens().Kill(fillTween_);
  fillTween_ = {};
  if (engine::ui::Image* bar = progressBar.Get()) bar->SetFill(0);
}

void UI_GearPartProgress::AnimateIcon() {
  PartIcon* icon = nextUnlockIcon.Get();
  if (!icon) return;
  engine::TweenRunner& tweens = GetScene().Tweens();
  // Stops an earlier grow or shrink, so two tweens never drive the icon's scale together.
  tweens.Kill(iconTween_);
  iconTween_ = tweens.TweenScale(icon->Object(), kPulseScale, kPulseSeconds);
  // Cancels the pending shrink and starts the wait anew, which is how pulses close together merge
  // into one.
  StopRoutine(corref);
  corref = StartRoutine(ShrinkIconLater(engine::Handle<UI_GearPartProgress>(this)));
}

// Static and given a handle, because the widget may be destroyed during the wait; it is looked up
// again before use.
engine::Routine UI_GearPartProgress::ShrinkIconLater(engine::Handle<UI_GearPartProgress> self) {
  co_await engine::WaitSeconds{kPulseHold};
  UI_GearPartProgress* widget = self.Get();
  if (!widget) co_return;
  if (PartIcon* icon = widget->nextUnlockIcon.Get()) {
    engine::TweenRunner& tweens = widget->GetScene().Tweens();
    tweens.Kill(widget->iconTween_);
    widget->iconTween_ = tweens.TweenScale(icon->Object(), 1.0f, kPulseSeconds);
  }
  // Forgets the routine that is just ending, so the next pulse has no stale handle to stop.
  widget->corref = {};
}

/*
 * Accumulates one Statistics record from game signals and per-frame polling, and writes it to
 * disk. OnCreate loads the old totals before OnFirstFrame subscribes to anything. Gameplay
 * callbacks change stats_ directly and mark it dirty, while the ad callbacks only raise shared
 * atomics that TakeAdCounts folds in later. OnFrame advances the clocks, polls the open areas,
 * takes the samples that are due and then saves if dirty data has waited long enough.
 */
#include "stats/statistics_keeper.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/drag_handler.h"
#include "board/gear_manager.h"
#include "board/player_controller.h"
#include "core/cref_subscriber.h"
#include "core/owed_saves.h"
#include "economy/money_component.h"
#include "economy/unlocker_handler.h"
#include "economy/upgrade_card.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "parts/gear_progress_handler.h"
#include "services/ads_manager.h"
#include "stats/statistics_file.h"

engine::Handle<StatisticsKeeper> StatisticsKeeper::instance;

namespace {
constexpr unsigned kMoneyTag = 1;

// Null when there is no player controller; OnFirstFrame then leaves money_ null and the balance is
// not followed.
MoneyComponent* Money() {
  const PlayerController* player = PlayerController::instance.Get();
  return player ? player->GetMoneyComp() : nullptr;
}
}  // namespace

void StatisticsKeeper::OnCreate() {
  instance = engine::Handle<StatisticsKeeper>(this);
  LoadedStatistics loaded = LoadStatisticsFile(StatisticsFilePath());
  stats_ = std::move(loaded.stats);
  // Set nowhere else: when the load refuses overwriting, Save returns before writing for this
  // keeper's whole life.
  mayOverwrite_ = loaded.mayOverwrite;
  // The baselines start at the loaded totals, otherwise the first sample would count all earlier
  // earnings as fresh income.
  lastSampleAt_ = stats_.gameSeconds;
  earnedAtLastSample_ = stats_.moneyEarned;
  // The next whole multiple of the interval: with 60 s, a loaded 90 s gives 120, and exactly 120
  // gives 180, so a mark is not sampled twice.
  nextSampleAt_ = (std::floor(stats_.gameSeconds / Statistics::kSampleSeconds) + 1) * Statistics::kSampleSeconds;
}

void StatisticsKeeper::OnFirstFrame() {
  // A second subscription would count each event twice.
  if (listening_) return;
  listening_ = true;
  const engine::Handle<StatisticsKeeper> me(this);
  if (DragHandler* drag = DragHandler::instance.Get()) {
    drag->gearPlaced.Connect(this, [me] {
      if (StatisticsKeeper* k = me.Get()) ++k->stats_.gearsPlaced, k->dirty_ = true;
    });
    drag->gearsJoined.Connect(this, [me](std::int32_t) {
      if (StatisticsKeeper* k = me.Get()) ++k->stats_.gearsJoined, k->dirty_ = true;
    });
  }
  // Each gear sold sends one star to the progress bar.
  if (GearManager* gears = GearManager::instance.Get()) {
    gears->sendStarToProgress.Connect(this, [me](glm::vec3) {
      if (StatisticsKeeper* k = me.Get()) ++k->stats_.gearsSold, k->dirty_ = true;
    });
  }
  std::vector<UpgradeCard*> cards;
  GetScene().FindComponents(cards);
  for (UpgradeCard* card : cards) {
    card->onSucces.Connect(this, [me] {
      if (StatisticsKeeper* k = me.Get()) ++k->stats_.upgradesBought, k->dirty_ = true;
    });
  }
  if (MoneyComponent* money = Money(); money && money->money2) {
    money_ = money->money2;
    // Money already held at the start is the reference, not a gain.
    lastBalance_ = money_->Value();
    money_->AddEvent(Orvik::Cref::CrefSubscriber::Make(this, kMoneyTag, [me] {
      if (StatisticsKeeper* k = me.Get()) k->OnMoneyChanged();
    }));
  }
  const std::shared_ptr<AdCounts> counts = adCounts_;
  // Captures the shared block and not the keeper, so a late event on another thread still has
  // something valid to count into.
  interstitialToken_ = Quorvel::AdsManager::OnAfterInterstitial().Add([counts] { ++counts->interstitials; });
  rewardedToken_ = Quorvel::AdsManager::OnAfterRewarded().Add([counts] { ++counts->rewarded; });
}

void StatisticsKeeper::OnMoneyChanged() {
  const float balance = money_->Value();
  const float change = balance - lastBalance_;
  lastBalance_ = balance;
  // Only rises count: 100 to 250 adds 150, a drop to 50 adds nothing, and a later 80 adds 30. An
  // infinite or NaN change is left out, as it would spoil the total for good.
  if (change > 0 && std::isfinite(change)) stats_.moneyEarned += change;
  dirty_ = true;
  // A spend is saved at once, as the money is.
  if (change < 0) Save();
}

void StatisticsKeeper::CountOpenAreas() {
  const UnlockerHandler* handler = UnlockerHandler::instance.Get();
  if (!handler) return;
  std::int32_t open = 0;
  for (const auto* list : {&handler->unlockerPlacementPoints, &handler->multiplierPoints}) {
    for (const engine::Handle<UnlockerPlacementPoint>& h : *list) {
      if (const UnlockerPlacementPoint* p = h.Get(); p && !p->isUnlockable) ++open;
    }
  }
  // Areas never lock again: the most seen open is how many were opened.
  if (open > stats_.areasOpened) stats_.areasOpened = open, dirty_ = true;
}

void StatisticsKeeper::TakeAdCounts() {
  // Reading and clearing in one atomic step keeps an ad that closes in between from being lost.
  const std::int64_t interstitials = adCounts_->interstitials.exchange(0);
  const std::int64_t rewarded = adCounts_->rewarded.exchange(0);
  if (interstitials == 0 && rewarded == 0) return;
  stats_.interstitialsWatched += interstitials;
  stats_.rewardedWatched += rewarded;
  dirty_ = true;
}

void StatisticsKeeper::TakeSample() {
  StatisticsSample s;
  s.gameSeconds = stats_.gameSeconds;
  const double seconds = stats_.gameSeconds - lastSampleAt_;
  // Divides by the time really elapsed, which overshoots the interval by part of a frame. With no
  // time elapsed the income keeps its default.
  if (seconds > 0) s.incomePerSecond = std::max(0.0, stats_.moneyEarned - earnedAtLastSample_) / seconds;
  if (money_) s.balance = std::max(0.0f, money_->Value());
  stats_.AddSample(s);
  lastSampleAt_ = stats_.gameSeconds;
  earnedAtLastSample_ = stats_.moneyEarned;
}

void StatisticsKeeper::OnFrame() {
  const engine::Clock& clock = Time();
  stats_.gameSeconds += clock.deltaTime;
  stats_.realSeconds += clock.realDeltaTime;
  if (const GearProgressHandler* progress = GearProgressHandler::instance.Get(); progress && progress->gearPartLevel)
    stats_.highestPartLevel = std::max(stats_.highestPartLevel, progress->gearPartLevel->Value());
  CountOpenAreas();
  TakeAdCounts();
  // A long frame can pass several marks; each gets a sample, and those after the first find no
  // time elapsed.
  while (stats_.gameSeconds >= nextSampleAt_) {
    TakeSample();
    nextSampleAt_ += Statistics::kSampleSeconds;
    sampled.Emit();
  }
  if (dirty_ && clock.realTime - lastSave_ >= MoneyComponent::kSaveInterval) Save();
}

void StatisticsKeeper::OnFocusChanged(bool focused) {
  if (!focused) Save();
}

void StatisticsKeeper::OnDisable() { Save(); }

void StatisticsKeeper::OnDestroy() {
  // Carries the same owner and tag as the subscriber made in OnFirstFrame; the two must stay
  // matched for the removal to find it.
  if (money_) money_->RemoveEvent(Orvik::Cref::CrefSubscriber::Make(this, kMoneyTag, [] {}));
  if (interstitialToken_) Quorvel::AdsManager::OnAfterInterstitial().Remove(interstitialToken_);
  if (rewardedToken_) Quorvel::AdsManager::OnAfterRewarded().Remove(rewardedToken_);
  owed_saves::Forget(this);
  // A newer keeper may already have taken the instance, and must keep it.
  if (instance.Get() == this) instance = {};
}

void StatisticsKeeper::Save() {
  // Cleared before the write, so a failing disk is not tried again on each frame.
  dirty_ = false;
  lastSave_ = Time().realTime;
  if (!mayOverwrite_) return;
  TakeAdCounts();
  const std::filesystem::path path = StatisticsFilePath();
  const engine::Handle<StatisticsKeeper> me(this);
  // Asked before the attempt, since a failure makes the path owed and would hide that this is the
  // first one.
  const bool wasOwed = owed_saves::IsOwed(path);
  // The writer reads stats_ when it runs, so a later retry writes the newest totals; with the
  // keeper gone it reports success, as nothing is left to write.
  const engine::Status written = owed_saves::SaveOrOwe(path, this, [path, me]() -> engine::Status {
    const StatisticsKeeper* k = me.Get();
    return k ? SaveStatisticsFile(path, k->stats_) : engine::Success();
  });
  // Once per failing stretch, not at every gain.
  if (!written && !wasOwed) engine::LogWarning("statistics not saved: ", written.ErrorMessage());
}

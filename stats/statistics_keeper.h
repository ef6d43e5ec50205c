#pragma once
// Keeps the player's statistics while the level runs. It listens to what the game already tells:
// the drag handler's placements and joins, the gear manager's stars of sold gears, the part
// level, the upgrade cards' purchases, the balance, and the ads manager's closed interstitials
// and rewarded ads; the areas opened are read from the unlocker handler's areas. One sample is
// taken every minute of game time: the balance, and the income as the money earned over that
// minute per second (the income the display shows swings between 0 and its peak as gears
// start and stop turning, so a reading of it once a minute says little).
//
// Saving follows the money: a spend saves at once, gains at most every
// MoneyComponent::kSaveInterval real seconds, and the file is also written when the window loses
// focus and when the keeper goes (level destroyed, game quit). A failed write stays owed.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"
#include "services/atomic_event.h"
#include "stats/statistics.h"

class StatisticsKeeper : public engine::Component {
 public:
  static engine::Handle<StatisticsKeeper> instance;

  /// Raised after each minute's sample is taken.
  engine::Signal<> sampled;

  /// Becomes the instance and loads the file.
  void OnCreate() override;
  /// Listens to the level, which is complete by the first frame.
  void OnFirstFrame() override;
  /// Counts the time played, takes the samples and saves when the money would.
  void OnFrame() override;
  void OnFocusChanged(bool focused) override;
  void OnDisable() override;
  void OnDestroy() override;

  const Statistics& Current() const { return stats_; }
  /// Writes the file now (owed when it fails).
  void Save();

 private:
  void OnMoneyChanged();
  void CountOpenAreas();
  void TakeAdCounts();
  void TakeSample();

  Statistics stats_;
  bool mayOverwrite_ = true;
  bool dirty_ = false;
  bool listening_ = false;
  double lastSave_ = -1e300;  // real time
  double nextSampleAt_ = Statistics::kSampleSeconds;
  double lastSampleAt_ = 0, earnedAtLastSample_ = 0;
  float lastBalance_ = 0;
  Orvik::Cref::CrefFLOAT* money_ = nullptr;  // the exact balance listened to
  // The ads manager's events may be raised off the main thread, and after this keeper is gone:
  // they count into a block they share, which the frame empties.
  struct AdCounts {
    std::atomic<std::int64_t> interstitials{0}, rewarded{0};
  };
  std::shared_ptr<AdCounts> adCounts_ = std::make_shared<AdCounts>();
  Quorvel::EventToken interstitialToken_ = 0, rewardedToken_ = 0;
};

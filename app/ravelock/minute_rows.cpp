/*
 * Turns the state of a running scene into CSV, one row for each call of Write. Open sets the file,
 * Write prints the header ahead of the first row, and Close or the destructor ends the file. The
 * numbers come from the board, economy and statistics singletons, and a missing one gives 0 in its
 * columns. The time and earnings of the row before are kept between calls, which turns a running
 * total into a rate.
 */
#include "app/ravelock/minute_rows.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/player_controller.h"
#include "economy/income_calculator.h"
#include "economy/money_component.h"
#include "economy/unlocker_handler.h"
#include "economy/upgrade_card.h"
#include "engine/scene.h"
#include "parts/gear_progress_handler.h"
#include "stats/statistics_keeper.h"

namespace app {
namespace {

// Write collects the cards anew for each row, so sorting by cardIndex keeps the values under their
// header columns whatever order the scene finds them in.
std::vector<const UpgradeCard*> Cards(const engine::Scene& scene) {
  std::vector<UpgradeCard*> found;
  scene.FindComponents(found);
  std::vector<const UpgradeCard*> cards(found.begin(), found.end());
  std::sort(cards.begin(), cards.end(),
            [](const UpgradeCard* a, const UpgradeCard* b) { return a->cardIndex < b->cardIndex; });
  return cards;
}

// A card's name as a column name: letters and digits, the rest as "_".
std::string Column(const UpgradeCard& card) {
  std::string name = "upgrade_";
  // The casts matter because isalnum and tolower are undefined for negative char values, which
  // bytes above 127 can be.
  for (char c : card.cardName)
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                        : '_';
  // An empty name would leave the bare prefix; a nameless card with index 3 becomes upgrade_3.
  if (card.cardName.empty()) name += std::to_string(card.cardIndex);
  return name;
}

int OpenAreas() {
  const UnlockerHandler* handler = UnlockerHandler::instance.Get();
  if (!handler) return 0;
  int open = 0;
  for (const auto* list : {&handler->unlockerPlacementPoints, &handler->multiplierPoints}) {
    for (const auto& h : *list) {
      if (const UnlockerPlacementPoint* p = h.Get(); p && !p->isUnlockable) ++open;
    }
  }
  return open;
}

int GearsOnBoard() {
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (!board) return 0;
  int n = 0;
  for (const auto& h : board->GetPlacementPoints()) {
    const PlacementPoint* p = h.Get();
    if (p && p->GetPointType() != PlacementPointType::table && p->StandingGear()) ++n;
  }
  return n;
}

}  // namespace

// The status is dropped here, so a caller who needs to know that the last rows were stored must
// call Close itself.
MinuteRows::~MinuteRows() { (void)Close(); }

engine::Status MinuteRows::Open(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return engine::Fail("cannot write the minute rows to " + path + ": " + std::strerror(errno));
  return engine::Success();
}

engine::Status MinuteRows::Write(const engine::Scene& scene, bool lost) {
  // With no file open this succeeds and does nothing, so a caller need not ask whether rows are
  // wanted.
  if (!file_) return engine::Success();
  const std::vector<const UpgradeCard*> cards = Cards(scene);
  if (!headerWritten_) {
    std::fputs("time_s,balance,income_per_s,earned_per_s,part_level,areas_open", file_);
    for (const UpgradeCard* c : cards) std::fprintf(file_, ",%s", Column(*c).c_str());
    std::fputs(",ads_watched,gears_on_board,lost\n", file_);
    headerWritten_ = true;
  }
  const PlayerController* player = PlayerController::instance.Get();
  const MoneyComponent* money = player ? player->GetMoneyComp() : nullptr;
  const IncomeCalculator* income = IncomeCalculator::instance.Get();
  const GearProgressHandler* progress = GearProgressHandler::instance.Get();
  const StatisticsKeeper* stats = StatisticsKeeper::instance.Get();
  const double time = scene.GetClock().time;
  const double earned = stats ? stats->Current().moneyEarned : 0;
  // 300 earned at 60 s and 480 at 120 s give 180 / 60 = 3.000; a row at an unchanged time gives 0
  // instead of dividing by zero.
  const double earnedPerSecond = time > lastTime_ ? (earned - lastEarned_) / (time - lastTime_) : 0;
  lastEarned_ = earned;
  lastTime_ = time;
  std::fprintf(file_, "%.0f,%.2f,%.3f,%.3f,%d,%d", time,
               money && money->money2 ? static_cast<double>(money->money2->Value()) : 0.0,
               income ? static_cast<double>(income->CalculateIncomeAmount()) : 0.0, earnedPerSecond,
               progress && progress->gearPartLevel ? progress->gearPartLevel->Value() + 1 : 0, OpenAreas());
  for (const UpgradeCard* c : cards) std::fprintf(file_, ",%d", c->Level());
  const long long ads = stats ? stats->Current().interstitialsWatched + stats->Current().rewardedWatched : 0;
  std::fprintf(file_, ",%lld,%d,%d\n", ads, GearsOnBoard(), lost ? 1 : 0);
  // Each row on disk at once: a run that crashes later still leaves its minutes.
  std::fflush(file_);
  // The stream's error flag stays set, so this one check covers the prints above as well.
  if (std::ferror(file_)) return engine::Fail("cannot write the minute rows to " + path_ + ": " + std::strerror(errno));
  return engine::Success();
}

engine::Status MinuteRows::Close() {
  if (!file_) return engine::Success();
  // Buffered data may fail only now. The stream is gone even when fclose fails, so the pointer is
  // cleared either way and a second Close does nothing.
  const bool failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed) return engine::Fail("cannot finish the minute rows in " + path_ + ": " + std::strerror(errno));
  return engine::Success();
}

}  // namespace app

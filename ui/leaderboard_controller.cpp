/*
 * Ranks the player in a generated score table and plays the climb from the old rank to the new
 * one. Build fills the shared Data::scores and has to run before Reveal, which makes the rows,
 * stores the new totals and, if the rank changed, starts the Slide routine. The order of
 * _userspool is the order of the rows on the screen, so rows are created from the best rank down.
 * Slide works through handles and looks them up again after its waits, since rows can be destroyed
 * while it is suspended.
 */
#include "ui/leaderboard_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/node.h"
#include "ui/leaderboard_data.h"
#include "ui/leaderboard_limits.h"

namespace Orvik::UI::Leaderboard {

namespace {

constexpr float kLeadInSeconds = 0.25f;
constexpr float kHoldSeconds = 0.5f;
constexpr float kSlideSeconds = 3.0f;
// Scale added at full lift: the row grows to about 1.25 times its size.
constexpr float kLiftGrowth = 0.25f;

// Whole-number text of a shown value, halves away from zero; at least `digits` digits.
std::string Whole(double value, int digits = 1) {
  // 32 characters are enough: the longest 64-bit number takes 20 with its sign.
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(std::llround(value)));
  return text;
}

// On a tie the better place wins: for scores 90, 70, 70, 40 a total of 70 gives index 1. A total
// below every score gives -1.
std::int32_t FirstAtOrBelow(const std::vector<std::int32_t>& scores, std::int32_t total) {
  const auto at = std::find_if(scores.begin(), scores.end(), [total](std::int32_t s) { return s <= total; });
  return at == scores.end() ? -1 : static_cast<std::int32_t>(at - scores.begin());
}

// The result points into items and is valid only as long as that vector; null means the object was
// not laid out.
const engine::ui::LayoutItem* Find(const std::vector<engine::ui::LayoutItem>& items, const engine::SceneObject& o) {
  for (const engine::ui::LayoutItem& item : items) {
    if (item.object == &o) return &item;
  }
  return nullptr;
}

// Moves an interface object under a new parent where it shows at the same place and size, as a
// fixed-size rectangle (it no longer stretches with its old parent).
void ReparentKeepingPlace(engine::SceneObject& object, engine::SceneObject& parent) {
  engine::ui::Node* node = object.GetComponent<engine::ui::Node>();
  // The layout is taken before SetParent, while the object still has its old place.
  const std::vector<engine::ui::LayoutItem> items = engine::ui::LayoutInterface(object.GetScene());
  const engine::ui::LayoutItem* was = Find(items, object);
  const engine::ui::LayoutItem* under = Find(items, parent);
  object.SetParent(&parent, false);
  if (!node || !was || !under || under->scale <= 0) return;  // not on screen: nothing to keep
  node->anchorMin = node->anchorMax = {0, 0};
  node->pivot = {0.5f, 0.5f};
  // Pixels become the new parent's units. A 200 x 100 rectangle at (300, 400) under a parent at
  // (100, 200) with scale 0.5 gets size 400 x 200 and centre (600, 500).
  node->size = was->rect.Size() / under->scale;
  const glm::vec2 centre = (was->rect.Center() - under->rect.Min()) / under->scale;
  object.SetLocalPosition({centre.x, centre.y, 0});
}

}  // namespace

// The loader goes first because Build reads the user count and the clamp value. The board then
// stays inactive until Reveal.
void LeaderboardController::OnCreate() {
  if (Orvik::Cref::Helper::CrefLoader* l = loader.Get()) l->LoadAllCrefs();
  Build();
  Object().SetActive(false);
}

void LeaderboardController::Build() {
  if (!nuberOfUser || !maxScoreClampValue || !playerInLevelScore) {
    engine::LogError(
        "Leaderboard: Build needs nuberOfUser, maxScoreClampValue and playerInLevelScore; the board stays as it was");
    return;
  }
  playerInLevelScore->ResetDefaultValue();
  const std::int32_t n = ClampUserCount(nuberOfUser->Value());
  const std::int32_t clampValue = maxScoreClampValue->Value();
  std::vector<std::int32_t> scores(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) {
    // j / n stays below 1, so the curve's end is not sampled: with 100 users the last position is
    // 0.99.
    scores[j] = CurveScore(ScoreCurve.Evaluate(static_cast<float>(j) / static_cast<float>(n)), clampValue);
  }
  // Needs n to be at least kMinUsers, or the range would start before the vector. The zeros give a
  // total of 0 a rank to land on.
  std::fill(scores.end() - kMinUsers, scores.end(), 0);
  Data::scores = std::move(scores);
  ShowUpdating(true);
  if (engine::ui::Label* text = ScoreText.Get()) text->SetText("");
}

bool LeaderboardController::IsSliding() const { return GetScene().Routines().IsRunning(slide_); }

void LeaderboardController::Reveal() {
  // A slide still running would go on moving the list and lifting rows of the new board.
  StopRoutine(slide_);
  slide_ = {};
  // A slide that was stopped midway can leave the lifted Placer under the board itself, where
  // destroying the rows below would miss it.
  for (engine::Handle<LeaderBoardUser>* user : {&oldUser, &newUser}) {
    if (LeaderBoardUser* u = user->Get()) {
      if (engine::SceneObject* placer = u->Placer.Get()) GetScene().Destroy(*placer);
    }
  }
  Object().SetActive(true);
  if (!playerInLevelScore || !playerTotalScore || !playerMaxLevelScore) {
    engine::LogError("Leaderboard: Reveal needs playerInLevelScore, playerTotalScore and playerMaxLevelScore");
    return;
  }
  const std::vector<std::int32_t>& scores = Data::scores;
  if (scores.size() < static_cast<std::size_t>(kMinUsers)) {
    engine::LogError("Leaderboard: Reveal before Build; there are no scores to rank against");
    return;
  }

  const std::int32_t levelScore = playerInLevelScore->Value();
  const std::int32_t oldTotal = SaturatedTotal(playerTotalScore->Value());
  // Summed in 64 bits before saturating: 2147483000 + 1000 would overflow an int32.
  const std::int32_t newTotal = SaturatedTotal(static_cast<std::int64_t>(oldTotal) + levelScore);
  ShowUpdating(true);
  if (engine::ui::Label* text = ScoreText.Get()) text->SetText(std::to_string(levelScore));
  if (engine::ui::Label* text = MaxScoreText.Get()) text->SetText(std::to_string(playerMaxLevelScore->Value()));

  const std::int32_t last = static_cast<std::int32_t>(scores.size()) - 1;
  OldUserRank = FirstAtOrBelow(scores, oldTotal);
  if (OldUserRank < 0) OldUserRank = last;
  // With the zeroed tail and a total of at least 0 there always is one.
  NewUserRank = FirstAtOrBelow(scores, newTotal);
  if (NewUserRank < 0) NewUserRank = last;

  for (engine::Handle<LeaderBoardUser>& row : _userspool) {
    if (LeaderBoardUser* u = row.Get()) GetScene().Destroy(u->Object());
  }
  _userspool.clear();

  // Up to four rows above the player. At rank 0 the range is 0 to -1 and makes none.
  MakeRows(std::max(0, NewUserRank - 4), NewUserRank - 1);
  // With the rank unchanged there is nothing to animate: the new total shows at once, and the old
  // row is dropped again, which also empties its handle.
  if (NewUserRank == OldUserRank) {
    newUser = MakeRow(newTotal, NewUserRank, true);
    oldUser = MakeRow(scores[OldUserRank], OldUserRank, true);
    MakeRows(OldUserRank + 1, OldUserRank + 10);
    ShowUpdating(false);
    DropRow(oldUser);
  } else {
    newUser = MakeRow(oldTotal, NewUserRank, true);
    // A long climb leaves out the middle. From rank 100 to 20 the rows are 21 to 44 and 76 to 99,
    // laid out with no gap between them.
    if (OldUserRank - NewUserRank > 50) {
      MakeRows(NewUserRank + 1, NewUserRank + 24);
      MakeRows(OldUserRank - 24, OldUserRank - 1);
    } else {
      MakeRows(NewUserRank + 1, OldUserRank - 1);
    }
    oldUser = MakeRow(scores[OldUserRank], OldUserRank, true);
    // Starts at OldUserRank itself, so an ordinary row already holds that rank when the player's
    // old row is dropped at the end of the slide.
    MakeRows(OldUserRank, std::min(OldUserRank + 4, last));
    // Slide waits before it reads a row's position, which leaves time for LayOutRows below to set
    // them.
    slide_ = StartRoutine(Slide(oldTotal, newTotal));
  }
  LayOutRows();

  // Totals are stored now and not after the slide, so stopping the animation loses no points.
  // Zeroing the level score keeps a second Reveal from adding it again.
  playerTotalScore->SetValue(newTotal);
  playerMaxLevelScore->SetValue(std::max(playerMaxLevelScore->Value(), levelScore));
  playerInLevelScore->SetValue(0);
  if (Orvik::Cref::Helper::CrefLoader* l = loader.Get()) l->SaveAllCrefs();
}

// Returns null when the row cannot be made; the callers keep the result in handles, which are
// checked before use.
LeaderBoardUser* LeaderboardController::MakeRow(std::int32_t score, std::int32_t rank, bool isPlayer) {
  engine::SceneObject* scroll = ScrollPanel.Get();
  if (!rowTemplate || !scroll) {
    engine::LogError("Leaderboard: no row template or scroll panel; row #", rank, " is not shown");
    return nullptr;
  }
  LeaderBoardUser* row = rowTemplate(GetScene(), scroll).GetComponent<LeaderBoardUser>();
  if (!row) {
    engine::LogError("Leaderboard: the row template made an object without a LeaderBoardUser");
    return nullptr;
  }
  row->Build(score, rank, isPlayer, GetScene().Rng());
  _userspool.emplace_back(row);
  return row;
}

// Both ends are included, and first > last makes nothing. Scores are indexed without a bounds
// check, so the ranks must lie within the table.
void LeaderboardController::MakeRows(std::int32_t first, std::int32_t last) {
  for (std::int32_t r = first; r <= last; ++r) MakeRow(Data::scores[r], r, false);
}

void LeaderboardController::DropRow(engine::Handle<LeaderBoardUser>& row) {
  LeaderBoardUser* u = row.Get();
  if (!u) return;
  // The handle is matched against the pool before it is cleared below, because row is usually the
  // member oldUser itself.
  std::erase(_userspool, row);
  GetScene().Destroy(u->Object());
  row = nullptr;
  LayOutRows();
}

// Stacks the live rows by their node heights: three rows of 80 sit at 0, 80 and 160, and dropping
// the second moves the third to 80. A row without a node takes no space.
void LeaderboardController::LayOutRows() {
  float y = 0;
  for (const engine::Handle<LeaderBoardUser>& row : _userspool) {
    LeaderBoardUser* u = row.Get();
    if (!u) continue;
    const engine::ui::Node* node = u->Object().GetComponent<engine::ui::Node>();
    u->Object().SetLocalPosition({0, y, 0});
    y += node ? node->size.y : 0;
  }
}

void LeaderboardController::ShowUpdating(bool shown) {
  if (engine::SceneObject* panel = UpdatingPanel.Get()) panel->SetActive(shown);
}

// Runs in phases: bring the old row into view, lift its contents, count the score up, move the
// list to the new rank, then set the contents down in the new row. If an object it needs has gone,
// it ends at that point.
engine::Routine LeaderboardController::Slide(std::int32_t oldTotal, std::int32_t newTotal) {
  ShowUpdating(true);
  co_await engine::WaitSeconds{kLeadInSeconds};
  {
    LeaderBoardUser* old = oldUser.Get();
    engine::SceneObject* scroll = ScrollPanel.Get();
    if (!old || !scroll) co_return;
    const glm::vec3 p = scroll->LocalPosition();
    // Moving the list by the negated row position brings that row to the origin: a row at 1600
    // puts the list at -1600.
    scroll->SetLocalPosition({p.x, -old->Object().LocalPosition().y, 0});
  }
  co_await engine::WaitSeconds{kHoldSeconds};

  ShowUpdating(false);
  engine::Handle<engine::SceneObject> lifted;
  if (LeaderBoardUser* old = oldUser.Get()) lifted = old->Placer;
  if (!lifted) co_return;
  ReparentKeepingPlace(*lifted.Get(), Object());
  for (float t = 0; t <= 1;) {
    // Lifting takes about a quarter of a second. The last step may pass 1: frames of 0.1 s give
    // scales 1.1, 1.2 and 1.3.
    t += 4 * Time().deltaTime;
    if (engine::SceneObject* p = lifted.Get()) p->SetLocalScale(glm::vec3(1 + kLiftGrowth * t));
    co_await engine::WaitEndOfFrame{};
  }

  LeaderBoardUser* target = newUser.Get();
  if (!target || !lifted) co_return;
  if (engine::SceneObject* own = target->Placer.Get()) GetScene().Destroy(*own);
  target->Placer = lifted;
  // The labels and backgrounds went with the row's own Placer: the row now reads the lifted ones.
  if (const LeaderBoardUser* old = oldUser.Get()) {
    target->ID = old->ID;
    target->Score = old->Score;
    target->Name = old->Name;
    target->backGrounds = old->backGrounds;
  }

  // Doubles hold every 32-bit total exactly; a float would round those above 16777216.
  const double from = oldTotal, to = newTotal;
  double shown = from;
  for (float t = 0;;) {
    t += Time().deltaTime;
    shown = from + (to - from) * std::clamp(t, 0.0f, 1.0f);
    LeaderBoardUser* old = oldUser.Get();
    if (!old) co_return;
    if (engine::ui::Label* score = old->Score.Get()) score->SetText(Whole(shown));
    if (t > 1) {
      // At least two digits for the final total, so 7 is written as "07".
      if (engine::ui::Label* score = old->Score.Get()) score->SetText(Whole(to, 2));
      break;
    }
    co_await engine::WaitEndOfFrame{};
  }
  co_await engine::WaitSeconds{kHoldSeconds};

  {
    engine::SceneObject* scroll = ScrollPanel.Get();
    if (!scroll || !newUser) co_return;
    const glm::vec3 start = scroll->LocalPosition();
    // Stays valid through the loop because the rows are not laid out again until DropRow at the
    // end.
    const glm::vec3 end{start.x, -newUser->Object().LocalPosition().y, start.z};
    const double fromRank = OldUserRank, toRank = NewUserRank;
    for (float t = 0;;) {
      t += Time().deltaTime;
      // Clamped so that a curve which overshoots cannot carry the list or the rank past either
      // end. From rank 100 to 20, c = 0.25 shows #80.
      const float c = std::clamp(slideAnim.Evaluate(t / kSlideSeconds), 0.0f, 1.0f);
      LeaderBoardUser* old = oldUser.Get();
      scroll = ScrollPanel.Get();
      if (!old || !scroll) co_return;
      old->UpdateValues(Whole(shown), "#" + Whole(fromRank + (toRank - fromRank) * c));
      scroll->SetLocalPosition(start + (end - start) * c);
      if (t >= kSlideSeconds) {
        // Sets the exact end, whatever value the curve has at its last time.
        scroll->SetLocalPosition(end);
        old->UpdateValues(Whole(shown), "#" + std::to_string(NewUserRank));
        break;
      }
      co_await engine::WaitEndOfFrame{};
    }
  }
  co_await engine::WaitSeconds{kHoldSeconds};

  for (float t = 1;;) {
    t -= 4 * Time().deltaTime;
    engine::SceneObject* p = lifted.Get();
    if (!p) co_return;
    if (t > 0) {
      p->SetLocalScale(glm::vec3(1 + kLiftGrowth * t));
      co_await engine::WaitEndOfFrame{};
      continue;
    }
    p->SetLocalScale(glm::vec3(1));
    LeaderBoardUser* home = newUser.Get();
    if (!home) co_return;
    p->SetParent(&home->Object(), false);
    // Undoes the fixed rectangle from ReparentKeepingPlace, so the contents stretch with their new
    // row again.
    if (engine::ui::Node* node = p->GetComponent<engine::ui::Node>()) {
      const engine::ui::NodeDef fill = engine::ui::NodeDef::Fill();
      node->anchorMin = fill.anchorMin;
      node->anchorMax = fill.anchorMax;
      node->pivot = fill.pivot;
      node->size = fill.size;
    }
    p->SetLocalPosition({0, 0, 0});
    // The row left behind at the old rank goes, and with it its place in the pool.
    DropRow(oldUser);
    co_return;
  }
}

}  // namespace Orvik::UI::Leaderboard

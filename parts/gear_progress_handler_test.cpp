/*
 * Tests the progress bar from start-up to level-up, mostly with a handler alone in a scene.
 * ProgressRig writes the starting level and count to a scratch store, and each test calls Init to
 * load them, adds counts and steps the scene past the delayed check. One test runs the whole path
 * on a real board, from sold gears through their stars to the new level. The last covers parsing
 * and fetching the unlock counts.
 */
#include "parts/gear_progress_handler.h"

#include <gtest/gtest.h>

#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point_save_handler.h"
#include "board/test_board.h"
#include "core/cref_subscriber.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_unlock_progress.h"
#include "tests/support/unlock_counts.h"

namespace {

using Orvik::Cref::CrefEvent;
using Orvik::Cref::CrefINT;

Pellion::RemoteConfigObject Remote(const char* key, const char* data) {
  Pellion::RemoteConfigObject r;
  r._key = key;
  r._data = data;
  return r;
}

// What the HUD's star does: it flies for a second, then counts one.
engine::Routine StarFlight(engine::Handle<GearProgressHandler> handler) {
  co_await engine::WaitSeconds{1.0f};
  // The handle is resolved only after the wait, so a handler destroyed during the flight is simply
  // not counted on.
  if (GearProgressHandler* h = handler.Get()) h->IncreaseProgress(1);
}

// A progress handler alone in a scene, with the unlock counts of the test; without a part manager
// the number of part levels is the number of counts, the last level's added by WithLastLevel.

struct ProgressRig {
  explicit ProgressRig(std::vector<std::int32_t> counts, std::int32_t storedLevel = 0, std::int32_t storedCount = 0)
      : unlock("GearUnlockProgress", WithLastLevel(std::move(counts))) {
    // The store's folder must be set before the two SaveValue calls below, or they would write
    // elsewhere.
    engine::SetPersistentDataPath(data.Path().string());
    // A part manager left from another test would otherwise decide the number of levels.
    GearPartManager::instance = nullptr;
    // The starting values go to the store through temporary objects, while the members below start
    // at 0. Only a working load in Init can bring them in.
    CrefINT stored("gearPartLevel", storedLevel);
    stored.SaveValue();
    CrefINT storedProgress("gearPartProgress", storedCount);
    storedProgress.SaveValue();
    {
      engine::Scene::BuildScope scope(scene);
      auto& h = scene.CreateObject("Progress").AddComponent<GearProgressHandler>();
      h.gearPartLevel = &level;
      h.gearPartProgress = &progress;
      h.onGearProgressChange = &change;
      h.gearUnlockProgress = &unlock;
      handler = engine::Handle<GearProgressHandler>(&h);
    }
    change.AddEvent(Orvik::Cref::CrefSubscriber::Make(this, 0, [this] { ++changes; }));
    unlocks = handler->partLevelUnlocked.ConnectScoped([this](std::int32_t newLevel) { unlocked.push_back(newLevel); });
  }

  GearProgressHandler& H() const { return *handler.Get(); }
  /// What the bar shows: level, count, held back.
  std::vector<int> State() const { return {level.Value(), progress.Value(), H().temporariyClamper}; }

  // Members are destroyed in reverse order, so the scene and its handler go before the values, the
  // event and the unlock counts that the handler points to.
  engine::ScratchFolder data;
  CrefINT level{"gearPartLevel", 0};
  CrefINT progress{"gearPartProgress", 0};
  CrefEvent change{"onGearProgressChange"};
  GearUnlockProgress unlock;
  int changes = 0;
  std::vector<std::int32_t> unlocked;
  engine::ScopedSubscription unlocks;
  engine::Scene scene;
  engine::Handle<GearProgressHandler> handler;
};

TEST(GearProgress, AFullBarRaisesTheLevelHalfASecondAfterTheLastCount) {
  ProgressRig rig({3, 5});
  rig.H().Init();
  EXPECT_EQ(GearProgressHandler::instance.Get(), &rig.H());
  rig.H().IncreaseProgress(1);
  rig.H().IncreaseProgress(1);
  EXPECT_EQ(rig.State(), (std::vector<int>{0, 2, 0}));
  // The two counts come at 0 s and the third at 0.4 s, so the check is due at 0.9 s. At 0.85 s the
  // level must still be 0; a wait that was not restarted would have raised it at 0.5 s. At 0.95 s
  // it has risen.
  rig.scene.StepSeconds(0.4f);
  rig.H().IncreaseProgress(1);  // fills the bar and restarts the wait
  EXPECT_FLOAT_EQ(rig.H().GetCurrentProgressPercent(), 1.0f);
  rig.scene.StepSeconds(0.45f);
  EXPECT_EQ(rig.State(), (std::vector<int>{0, 3, 0})) << "0.45 s after the last count";
  EXPECT_TRUE(rig.unlocked.empty());
  rig.scene.StepSeconds(0.1f);
  EXPECT_EQ(rig.State(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(rig.unlocked, (std::vector<std::int32_t>{1})) << "the HUD is told once";
  EXPECT_EQ(rig.changes, 4) << "three counts and the level-up";
  EXPECT_EQ(rig.H().GetCurrentMaxProgress(), 5);

  // Starting from 0 and 9, the opposite of what is expected, shows that 1 and 0 really come from
  // the store.
  CrefINT savedLevel("gearPartLevel", 0), savedCount("gearPartProgress", 9);
  savedLevel.LoadValue();
  savedCount.LoadValue();
  EXPECT_EQ(savedLevel.Value(), 1);
  EXPECT_EQ(savedCount.Value(), 0);
}

TEST(GearProgress, CountsArrivingOnAFullBarGoToTheNextBars) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> counts;
    int increases;                           // all at once, on an empty bar of level 0
    std::vector<std::vector<int>> levelUps;  // State() after each level check, 0.5 s apart
  };
  // In the first case 3 counts fill the bar and 2 wait, then land on level 1's bar of 4. In the
  // second, 2 fill and 4 wait; level 1 takes 2 and holds 2, which level 2 takes. In the third, 1
  // fills and 4 wait; level 1 takes 1 and holds 3, and level 2, the last, drops them. The repeated
  // final states show that nothing moves afterwards.
  const Case cases[] = {
      {"two held back fill two of the next bar", {3, 4, 4}, 5, {{1, 2, 0}, {1, 2, 0}}},
      {"held back beyond the next bar move on again", {2, 2, 9}, 6, {{1, 2, 2}, {2, 2, 0}, {2, 2, 0}}},
      {"the last level takes nothing more", {1, 1}, 5, {{1, 1, 3}, {2, 0, 0}, {2, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressRig rig(c.counts);
    rig.H().Init();
    for (int i = 0; i < c.increases; ++i) rig.H().IncreaseProgress(1);
    for (const auto& expected : c.levelUps) {
      // Just over the 0.5 s delay, so each step lets one check run; the counts fed back by that
      // check start the wait for the next.
      rig.scene.StepSeconds(0.51f);
      EXPECT_EQ(rig.State(), expected);
    }
  }
}

TEST(GearProgress, AtTheLastLevelTheBarIsFullAndNothingReadsPastTheCounts) {
  // Stored at the last level, and beyond it, with a count on the bar: start-up must not read an
  // unlock count that does not exist (the address checker sees any such read).
  for (std::int32_t stored : {2, 3, 40}) {
    SCOPED_TRACE(stored);
    // Two counts plus the added last level make levels 0 to 2, so 2 is the last and 3 and 40 lie
    // beyond it.
    ProgressRig rig({2, 3}, stored, 7);
    rig.H().Init();
    EXPECT_TRUE(rig.H().IsAtLastLevel());
    EXPECT_EQ(rig.level.Value(), stored) << "no level-up past the last";
    EXPECT_FLOAT_EQ(rig.H().GetCurrentProgressPercent(), 1.0f);
    EXPECT_EQ(rig.H().GetCurrentMaxProgress(), 3) << "the last count, readable";
    const int before = rig.changes;
    rig.H().IncreaseProgress(1);
    // A full second is twice the check delay, so a check started by mistake would have shown
    // itself.
    rig.scene.StepSeconds(1);
    EXPECT_EQ(rig.changes, before) << "ignored, no event";
    EXPECT_EQ(rig.progress.Value(), 7);
    EXPECT_TRUE(rig.unlocked.empty());
  }
}

TEST(GearProgress, StartUpLevelsUpAFullStoredBarAndMendsImpossibleValues) {
  struct Case {
    const char* name;
    std::int32_t level, count;
    std::vector<int> after;  // State() after Init
  };
  const Case cases[] = {
      {"full bar", 1, 4, {2, 0, 0}},
      {"not full", 1, 3, {1, 3, 0}},
      {"negative level", -5, 0, {0, 0, 0}},
      {"negative count", 0, -2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bars are 2, 4 and 6. At level 1 a stored 4 fills the bar and 3 does not.
    ProgressRig rig({2, 4, 6}, c.level, c.count);
    rig.H().Init();
    // The scene is not stepped, so the level-up must happen inside Init and not after the delay.
    EXPECT_EQ(rig.State(), c.after);
  }
}

TEST(GearProgress, ACountOverTheBarWithNoCheckWaitingStillLevelsUp) {
  // The level's count can shrink under a stored count (another level's bar, or new counts).
  ProgressRig rig({2, 4});
  rig.H().Init();
  // Set directly, past IncreaseProgress, so the bar of 2 holds 5 and no check has been started.
  rig.progress.SetValue(5);
  // 5 + 1 is over 2, so this count is held back and has to start the check itself. The level-up
  // then clears the 5 and puts the one held count on level 1's bar of 4.
  rig.H().IncreaseProgress(1);
  EXPECT_EQ(rig.State(), (std::vector<int>{0, 5, 1}));
  rig.scene.StepSeconds(0.51f);
  EXPECT_EQ(rig.State(), (std::vector<int>{1, 1, 0})) << "levelled up; the held-back count moved on";
}

TEST(GearProgress, SoldGearsAdvanceTheBarWhenTheirStarsArrive) {
  board_test::TestBoard t(
      board_test::BoardJson({{1, {}}, {2, {}, "normal", 10}, {3, {}, "normal", 20}, {4, {}, "normal", 30}}));
  ASSERT_TRUE(t.Ok());
  CrefINT level("gearPartLevel", 0), progress("gearPartProgress", 0);
  // Every level needs 3, which the three sold gears fill exactly.
  GearUnlockProgress unlock("GearUnlockProgress", std::vector<std::int32_t>(12, 3));
  engine::Handle<GearProgressHandler> handler;
  {
    engine::Scene::BuildScope scope(t.scene);
    auto& h = t.scene.CreateObject("Progress").AddComponent<GearProgressHandler>();
    h.gearPartLevel = &level;
    h.gearPartProgress = &progress;
    h.gearUnlockProgress = &unlock;
    handler = engine::Handle<GearProgressHandler>(&h);
  }
  handler->Init();
  EXPECT_EQ(handler->LevelCount(), 12) << "the part manager's levels";
  std::vector<std::int32_t> unlocked;
  const engine::ScopedSubscription unlocks =
      handler->partLevelUnlocked.ConnectScoped([&](std::int32_t l) { unlocked.push_back(l); });
  // The star flies for a second, then counts one.
  int stars = 0;
  const engine::ScopedSubscription flights = t.Gears().sendStarToProgress.ConnectScoped([&](glm::vec3) {
    ++stars;
    t.scene.StartAsync(StarFlight(handler));
  });
  // Three gears with six parts each are complete and get sold; the fourth, with only two, must
  // stay behind.
  for (int id : {1, 2, 3}) t.Stand(id, std::vector<int>(6, 2));
  t.Stand(4, {2, 2});

  const std::vector<Gear*> sold = t.Gears().SellAllCompleted();
  for (Gear* g : sold) g->SellMovement();
  t.board.saveHandler->SaveEverythingInHere();
  EXPECT_EQ(sold.size(), 3u);
  // Now the stars have set off but none has landed, so the count is still 0. They land by 1.61 s
  // and fill the bar, and the check follows half a second after the last one, by 2.11 s.
  t.scene.StepSeconds(0.61f);  // sell movement
  EXPECT_EQ(stars, 3);
  EXPECT_EQ(progress.Value(), 0);
  t.scene.StepSeconds(1.0f);  // flight
  EXPECT_EQ(progress.Value(), 3);
  EXPECT_EQ(level.Value(), 0);
  t.scene.StepSeconds(0.5f);
  EXPECT_EQ(level.Value(), 1);
  EXPECT_EQ(progress.Value(), 0);
  EXPECT_EQ(unlocked, (std::vector<std::int32_t>{1}));
}

TEST(GearUnlockProgressSaveData, ParsesCountsOfOneOrMoreOnly) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::int32_t> expected;  // empty: refused
  };
  // 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits, so it has to be refused
  // before it is narrowed.
  const Case cases[] = {
      {"counts", R"({"requiredCountForUnlock": [3, 4, 10]})", {3, 4, 10}},
      {"bad json", "{", {}},
      {"missing", R"({"counts": [1]})", {}},
      {"empty", R"({"requiredCountForUnlock": []})", {}},
      {"zero", R"({"requiredCountForUnlock": [3, 0]})", {}},
      {"negative", R"({"requiredCountForUnlock": [-1]})", {}},
      {"fraction", R"({"requiredCountForUnlock": [2.5]})", {}},
      {"too big", R"({"requiredCountForUnlock": [4294967296]})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = GearUnlockProgressSaveData::Parse(c.text, "GearUnlockProgress.json");
    if (c.expected.empty()) {
      ASSERT_FALSE(parsed.Ok());
      // rfind with position 0 can only match at the very start, so this checks that the message
      // begins with the source name.
      EXPECT_EQ(parsed.ErrorMessage().rfind("GearUnlockProgress.json", 0), 0u) << parsed.ErrorMessage();
    } else {
      ASSERT_TRUE(parsed.Ok()) << parsed.ErrorMessage();
      EXPECT_EQ(parsed->requiredCountForUnlock, c.expected);
    }
  }
  GearUnlockProgress unlock("GearUnlockProgress", {3, 4});
  // One bad count refuses the whole record and the old list stays. An accepted record replaces the
  // list entirely, here two counts by one.
  unlock.FetchData(Remote("GearUnlockProgress", R"({"requiredCountForUnlock": [0]})"));
  EXPECT_EQ(unlock.requiredCountForUnlock, (std::vector<std::int32_t>{3, 4}));
  unlock.FetchData(Remote("GearUnlockProgress", R"({"requiredCountForUnlock": [7]})"));
  EXPECT_EQ(unlock.requiredCountForUnlock, (std::vector<std::int32_t>{7}));
}

}  // namespace

// A disk that fills during play and then has space again: the saves it refused stay owed and are
// made good, so the files end as those of the same seed's run on a normal disk. Also what a start
// finds left by a run killed mid-save.
#include <gtest/gtest.h>

#include <fstream>

#include "core/owed_save_retry.h"
#include "core/owed_saves.h"
#include "core/save_file.h"
#include "economy/money_component.h"
#include "engine/platform/scratch_folder.h"
#include "tests/persistence_game_run.h"

namespace {

using namespace persistence_test;
using SaveFiles = std::map<std::string, engine::Bytes>;

// Every save file in the data folder, by its path in the folder.
SaveFiles SavesIn(const fs::path& data) {
  SaveFiles out;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".dat" && ext != ".sav")) continue;
    auto bytes = engine::ReadFileBytes(entry.path(), 16u << 20);
    if (bytes) out[fs::relative(entry.path(), data).string()] = *bytes;
  }
  return out;
}

// Saves fail while it lives, as on a full disk.
class DiskFull {
 public:
  DiskFull() {
    SetSaveFailureForTests([](const fs::path&) { return true; });
  }
  ~DiskFull() { SetSaveFailureForTests(nullptr); }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;
};

struct Snapshots {
  SaveFiles whenSpaceReturns, afterRetry, afterQuit;
};

// The same seed's play; with full set, the disk is full from the first move on until the last.
Snapshots Play(bool full) {
  engine::ScratchFolder data;
  Snapshots shots;
  GameRun game(data.Path(), 7);
  EXPECT_TRUE(game.Ok());
  if (!game.Ok()) return shots;
  game.Seconds(0.5f);
  {
    std::optional<DiskFull> disk;
    if (full) disk.emplace();
    game.DragGear(100, 0);
    game.DragGear(101, 6);
    // Earnings and a spend, as turning gears and a purchase make them: the values are saved too.
    MoneyComponent& money = *game.Level()->playerController->GetMoneyComp();
    EXPECT_TRUE(money.GainMoney(40.5f).Ok());
    EXPECT_TRUE(money.DecreaseMoney(12).Ok());
    game.Seconds(1.5f);
    game.DragGear(102, 12 + 5);
    game.Seconds(1);
    if (full) {
      EXPECT_GE(owed_saves::OwedCount(), 3u) << "the board and both money values were refused";
    }
  }
  shots.whenSpaceReturns = SavesIn(data.Path());
  // Nothing moves any more: only the retry timer, and what the game writes anyway, catch up.
  game.Seconds(static_cast<float>(OwedSaveRetry::kRetrySeconds) + 0.5f);
  shots.afterRetry = SavesIn(data.Path());
  EXPECT_EQ(owed_saves::OwedCount(), 0u);
  RavelockLevelManager::PrepareActiveLevelForQuit();
  shots.afterQuit = SavesIn(data.Path());
  return shots;
}

TEST(DiskFull, RefusedSavesAreMadeGoodOnceSpaceReturnsSoTheFilesEqualANormalRun) {
  const Snapshots normal = Play(false);
  const Snapshots faulted = Play(true);
  ASSERT_FALSE(normal.afterQuit.empty());
  EXPECT_TRUE(normal.afterQuit.contains("MainSaveLoad.dat"));
  EXPECT_NE(faulted.whenSpaceReturns, normal.whenSpaceReturns) << "the full disk kept the files behind";
  EXPECT_EQ(faulted.afterRetry, normal.afterRetry) << "made good on the timer, with nothing changing";
  EXPECT_EQ(faulted.afterQuit, normal.afterQuit);
  for (const auto& [name, bytes] : normal.afterQuit) {
    EXPECT_TRUE(faulted.afterQuit.contains(name) && faulted.afterQuit.at(name) == bytes) << name;
  }
}

TEST(DiskFull, AtQuitEveryOwedSaveIsWrittenEvenBeforeTheTimer) {
  engine::ScratchFolder data;
  GameRun game(data.Path(), 7);
  ASSERT_TRUE(game.Ok());
  game.Seconds(0.5f);
  {
    DiskFull disk;
    game.DragGear(100, 0);
    game.Frames(2);
  }
  ASSERT_GT(owed_saves::OwedCount(), 0u);
  const BoardLevels placed = game.BoardGears();
  ASSERT_FALSE(placed.empty());
  EXPECT_NE(game.SavedRecords(data.Path()), game.LiveRecords()) << "the placement was refused";
  RavelockLevelManager::PrepareActiveLevelForQuit();
  EXPECT_EQ(owed_saves::OwedCount(), 0u);
  EXPECT_EQ(game.SavedRecords(data.Path()), game.LiveRecords());
}

TEST(StartAfterAKill, TheTemporariesOfEverySaveFolderAreRemovedAndNothingElse) {
  engine::ScratchFolder data;
  fs::create_directories(data.Path() / "Cref");
  const std::vector<fs::path> leftovers{data.Path() / "Cref" / "money.sav.tmp4242-17",
                                        data.Path() / "Cref" / "partLevel.sav.tmp1-99999",
                                        data.Path() / "OrvikCore.dat.tmp77-3"};
  const std::vector<fs::path> kept{data.Path() / "Cref" / "notes.tmp", data.Path() / "Cref" / "money.sav.tmpx-1",
                                   data.Path() / "Cref" / "money.sav.bad"};
  for (const fs::path& p : leftovers) std::ofstream(p) << "half a save";
  for (const fs::path& p : kept) std::ofstream(p) << "not ours to remove";
  GameRun game(data.Path());
  ASSERT_TRUE(game.Ok());
  for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

}  // namespace

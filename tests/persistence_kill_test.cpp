// Killing the program (SIGKILL) while it plays: whenever the kill lands, the board save it leaves
// reads back, holds the board as it was after the last completed move, and the next start runs
// on it. First on a board played in process, with the program filling the empty table at each
// start; then with the autoplay bot playing, killed at chosen board saves of its play.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "economy/unlocker_save_load_record.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/scratch_folder.h"
#include "tests/persistence_game_run.h"
#include "tests/support/background_program.h"
#include "tests/support/file_events.h"
#include "tests/support/run_program.h"

namespace {

using namespace persistence_test;

// The game in the background, output dropped.
class Background : public test_support::BackgroundProgram {
 public:
  explicit Background(const std::vector<std::string>& args)
      : BackgroundProgram(test_support::ProgramPath("app/ravelock/ravelock"), args) {}
};

std::vector<std::string> Args(const fs::path& data, const std::string& runFor, const std::string& amount) {
  // Straight to the board: the kills land while it plays and saves, not during the logo.
  return {"--headless", runFor,        amount,          "--scene",           "game",
          "--data-dir", data.string(), "--content-dir", RAVELOCK_CONTENT_DIR};
}

TEST(KilledMidPlay, TheBoardSaveReadsBackAsOfTheLastCompletedMoveAndTheNextStartRuns) {
  engine::ScratchFolder data;
  BoardLevels played;
  {
    GameRun game(data.Path());
    ASSERT_TRUE(game.Ok());
    game.Seconds(0.5f);
    game.DragGear(100, 0);
    game.DragGear(101, 6);
    game.Seconds(1.5f);
    game.DragGear(102, 12 + 5);
    game.Seconds(1);
    played = game.BoardGears();
    ASSERT_TRUE(game.TableGears().empty()) << "each start of the program fills the table again";
  }
  ASSERT_EQ(played.size(), 3u);
  const fs::path save = data.Path() / "MainSaveLoad.dat";
  const auto playedBytes = engine::ReadFileBytes(save, 1 << 20);
  ASSERT_TRUE(playedBytes.Ok());
  const std::set<Levels> tutorialGears{{0, 0, 0, 0}, {0, 0}, Levels(6, 0)};

  int killedAfterAFill = 0;
  for (int delayMs : {1, 3, 6, 10, 15, 20, 30, 45, 70, 120}) {
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    ASSERT_TRUE(engine::WriteFileAtomic(save, *playedBytes).Ok());
    {
      Background program(Args(data.Path(), "--seconds", "1000000"));
      ASSERT_TRUE(program.Started());
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      EXPECT_TRUE(program.Kill()) << "the program was still playing when it was killed";
    }
    EXPECT_FALSE(fs::exists(data.Path() / "MainSaveLoad.dat.bad"));
    const std::optional<MainSaveLoad> left = ReadBoardSave(data.Path());
    ASSERT_TRUE(left.has_value()) << "the save reads back";
    bool filled = false;
    for (const auto& [id, record] : Records(*left)) {
      const auto& [full, levels] = record;
      if (id >= 100) {
        EXPECT_EQ(full, !levels.empty()) << "table point " << id;
        if (full) {
          EXPECT_TRUE(tutorialGears.contains(levels)) << "table point " << id;
        }
        filled |= full;
      } else if (id != 12) {
        EXPECT_EQ(levels, played.contains(id) ? played.at(id) : Levels{}) << "board point " << id;
      }
    }
    killedAfterAFill += filled ? 1 : 0;

    auto next = test_support::RunProgram(test_support::ProgramPath("app/ravelock/ravelock"),
                                         Args(data.Path(), "--frames", "30"));
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_FALSE(fs::exists(data.Path() / "MainSaveLoad.dat.bad"));
    const std::optional<MainSaveLoad> after = ReadBoardSave(data.Path());
    ASSERT_TRUE(after.has_value());
    for (const auto& [id, levels] : played) EXPECT_EQ(Records(*after).at(id).second, levels) << "board point " << id;
    for (const auto& entry : fs::directory_iterator(data.Path())) {
      EXPECT_EQ(entry.path().filename().string().find("MainSaveLoad.dat.tmp"), std::string::npos)
          << "a temporary left by the killed run is gone after the next start";
    }
  }
  std::printf("%d of 10 kills landed after the table was filled\n", killedAfterAFill);
}

// The board saves that land in a data folder (each is a rename onto MainSaveLoad.dat).
struct BoardWrites : test_support::FileEvents {
  explicit BoardWrites(const fs::path& data) : FileEvents(data, "MainSaveLoad.dat", IN_MOVED_TO) {}
};

TEST(KilledMidPlay, WhileTheBotPlaysEveryKillLeavesABoardTheNextStartRestoresExactly) {
  engine::ScratchFolder data;
  int boardsWithGears = 0;
  // Killed at chosen board saves of a fresh run's play: the first ones come from the start-up
  // (created, then the board written), the later ones from the bot's moves.
  for (int writes : {1, 2, 3, 5, 8, 13, 21, 34}) {
    SCOPED_TRACE("killed after board save " + std::to_string(writes));
    fs::remove_all(data.Path());
    fs::create_directories(data.Path());
    {
      BoardWrites saves(data.Path());
      ASSERT_TRUE(saves.Ok());
      Background program({"--headless", "--autoplay", "--seconds", "1000000", "--seed", std::to_string(writes),
                          "--data-dir", data.Path().string(), "--content-dir", RAVELOCK_CONTENT_DIR});
      ASSERT_TRUE(program.Started());
      EXPECT_TRUE(saves.WaitFor(writes)) << "the bot kept saving the board";
      EXPECT_TRUE(program.Kill()) << "the bot was still playing when it was killed";
    }
    EXPECT_FALSE(fs::exists(data.Path() / "MainSaveLoad.dat.bad"));
    const std::optional<MainSaveLoad> left = ReadBoardSave(data.Path());
    ASSERT_TRUE(left.has_value()) << "the save reads back";
    // The areas' save too, written at the start and at every purchase: absent lists only before
    // the start-up reached the areas, otherwise one entry per area.
    EXPECT_FALSE(fs::exists(data.Path() / "UnlockerSaveLoad.dat.bad"));
    auto areaBytes = engine::ReadFileBytes(data.Path() / "UnlockerSaveLoad.dat", 1u << 20);
    ASSERT_TRUE(areaBytes.Ok()) << "the unlocker save is there";
    auto areas = nrbf::Decode<UnlockerSaveLoadRecord>(*areaBytes);
    ASSERT_TRUE(areas.Ok()) << areas.GetError().Text();
    if (const auto& list = areas.Value().placementPointUnlockers) {
      EXPECT_EQ(list->size(), 6u);
    }
    BoardLevels saved;
    for (const auto& [id, record] : Records(*left)) {
      const auto& [full, levels] = record;
      if (id == 12) continue;  // the main point keeps only its id
      EXPECT_LE(levels.size(), 6u) << "point " << id;
      for (int level : levels) EXPECT_TRUE(level >= 0 && level < 12) << "point " << id << " level " << level;
      if (id < 100 && !levels.empty()) saved[id] = levels;
    }
    boardsWithGears += saved.empty() ? 0 : 1;
    GameRun next(data.Path());
    ASSERT_TRUE(next.Ok());
    EXPECT_EQ(next.BoardGears(), saved) << "the next start puts back exactly the saved board";
  }
  EXPECT_GT(boardsWithGears, 0) << "some kills came after the bot had placed gears";
}

}  // namespace

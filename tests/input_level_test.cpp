// A gear lifted in the game when the window loses focus or the game quits is on its point at the
// next start, and the balance saved then is the balance the player had.
#include <gtest/gtest.h>

#include "board/input_handler.h"
#include "engine/platform/scratch_folder.h"
#include "tests/persistence_game_run.h"

namespace {

using namespace persistence_test;

const Levels kSix0(6, 0);

TEST(InputLevel, AGearLiftedWhenFocusIsLostOrTheGameQuitsIsOnItsPointAtTheNextStart) {
  struct Case {
    const char* name;
    void (*leave)(GameRun&);  // what happens while the gear is lifted; then the process ends
  };
  const Case cases[] = {
      {"the window loses focus, then the game is killed", [](GameRun& r) { r.scene.SetFocus(false); }},
      {"the window is closed", [](GameRun&) { RavelockLevelManager::PrepareActiveLevelForQuit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder data;
    float balance = 0;
    {
      GameRun run(data.Path());
      ASSERT_TRUE(run.Ok());
      run.Seconds(0.5f);
      run.DragGear(102, 6);  // the new player's complete table gear, next to nothing
      run.Seconds(6.5f);     // the main gear pays once a round
      ASSERT_EQ(run.BoardGears(), (BoardLevels{{6, kSix0}}));
      run.Lift(6);
      run.MoveTo(run.Screen(8));
      ASSERT_TRUE(run.Drag().IsDragging());
      ASSERT_FALSE(run.P(6)->IsFull());
      c.leave(run);
      EXPECT_FALSE(run.Drag().IsDragging());
      EXPECT_EQ(run.BoardGears(), (BoardLevels{{6, kSix0}}));
      EXPECT_EQ(run.SavedRecords(data.Path()).at(6), (std::pair<bool, Levels>{true, kSix0}));
      const MoneyComponent& money = *run.Level()->playerController->GetMoneyComp();
      balance = money.money2->Value();
      EXPECT_GT(balance, 0) << "the main gear has paid meanwhile";
      EXPECT_FALSE(money.HasPendingSave());
    }
    GameRun next(data.Path());
    ASSERT_TRUE(next.Ok());
    EXPECT_EQ(next.BoardGears(), (BoardLevels{{6, kSix0}}));
    EXPECT_EQ(next.Level()->playerController->GetMoneyComp()->money2->Value(), balance);
  }
}

}  // namespace

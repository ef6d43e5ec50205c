/*
 * Follows one save from failure to a successful retry and checks the notice after each step.
 */
#include "ui/ui_save_notice.h"

#include <gtest/gtest.h>

#include "core/owed_saves.h"
#include "engine/scene.h"
#include "engine/ui/label.h"

namespace {

TEST(UI_SaveNotice, ShowsWhySavesFailUntilTheOwedSaveIsWritten) {
  engine::Scene scene(1);
  UI_SaveNotice& notice = UI_SaveNotice::Build(scene);
  scene.Step(1);
  EXPECT_FALSE(notice.IsShown());

  const int owner = 0;
  // The writer captures this flag by reference, so clearing it later makes the retry of the same
  // save succeed.
  bool diskFull = true;
  const auto write = [&diskFull]() -> engine::Status {
    if (diskFull) return engine::Fail("cannot write board.dat: No space left on device");
    return engine::Success();
  };
  EXPECT_FALSE(owed_saves::SaveOrOwe("board.dat", &owner, write));
  scene.Step(1);
  EXPECT_TRUE(notice.IsShown());
  EXPECT_EQ(notice.text->GetText(), "Progress is not being saved: cannot write board.dat: No space left on device");
  scene.Step(30);
  EXPECT_TRUE(notice.IsShown()) << "it stays while the save is owed";

  diskFull = false;
  // Zero means that no save is owed any more; the banner follows on the next frame.
  EXPECT_EQ(owed_saves::RetryOwedSaves(), 0u);
  scene.Step(1);
  EXPECT_FALSE(notice.IsShown());
  // The owner is a local known by its address, so it is withdrawn before the test returns.
  owed_saves::Forget(&owner);
}

}  // namespace

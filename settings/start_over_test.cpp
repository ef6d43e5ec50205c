/*
 * Runs the reset on scratch folders and checks which names go, what saves do meanwhile and what a
 * failed removal leaves behind. The stop on saving is process-wide, so each test has to end with
 * saving allowed, through a finished reset or by hand.
 */
#include "settings/start_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/owed_saves.h"
#include "core/save_file.h"
#include "core/save_load_system_record.h"
#include "engine/platform/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Parent folders are made too, so "Cref/money.sav" can be given as one path.
void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(StartOver, RemovesOnlyTheGamesOwnFilesAndTheirCopies) {
  engine::ScratchFolder folder;
  // Eleven names but ten entries to remove, since the two under "Cref" go with their folder.
  const char* gone[] = {"OrvikCore.dat",
                        "MainSaveLoad.dat",
                        "MainSaveLoad.dat.bad",
                        "MainSaveLoad.dat.bad.2",
                        "UnlockerSaveLoad.dat",
                        "UnlockerSaveLoad.dat.tmp123-4",
                        "Remote.dat",
                        "Remote.dat.bad",
                        "Statistics.json",
                        "Cref/money.sav",
                        "Cref/gearPartLevel.sav.bad"};
  // The last three are near misses: an unknown ending, a ".tmp" name of the wrong shape, and a
  // folder that merely begins with "Cref".
  const char* kept[] = {"preferences.json",   "preferences.json.bad",    "sdk/mediation.jsonl", "notes.txt",
                        "OrvikCore.dat.mine", "MainSaveLoad.dat.tmpfoo", "Crefs/keep.sav"};
  for (const char* f : gone) Touch(folder / f);
  for (const char* f : kept) Touch(folder / f);
  RequestStartOver();
  ASSERT_TRUE(StartOverRequested());
  BeginStartOver();
  auto removed = FinishStartOver(folder.Path());
  ASSERT_TRUE(removed) << removed.ErrorMessage();
  for (const char* f : gone) EXPECT_FALSE(fs::exists(folder / f)) << f;
  for (const char* f : kept) EXPECT_TRUE(fs::exists(folder / f)) << f;
  EXPECT_FALSE(StartOverRequested());
  EXPECT_FALSE(SavingStopped());
}

TEST(StartOver, WhileItRunsSavesAreRefusedWithoutFailingOrBecomingOwed) {
  engine::ScratchFolder folder;
  const fs::path core = folder / "OrvikCore.dat";
  BeginStartOver();
  // The refused write reports success, so SaveOrOwe sees no failure to record.
  engine::Status saved =
      owed_saves::SaveOrOwe(core, nullptr, [core] { return SaveRecordFile(core, SaveLoadSystemRecord{}); });
  EXPECT_TRUE(saved) << "a refused write is not a failed save";
  EXPECT_FALSE(fs::exists(core));
  EXPECT_EQ(owed_saves::OwedCount(), 0u);
  // Finding nothing to remove is a success as well, and it lifts the stop.
  ASSERT_TRUE(FinishStartOver(folder.Path()));
  ASSERT_TRUE(SaveRecordFile(core, SaveLoadSystemRecord{}));
  EXPECT_TRUE(fs::exists(core)) << "saving is back once the files are gone";
}

TEST(StartOver, ABusyFileKeepsSavingStoppedAndNamesIt) {
  engine::ScratchFolder folder;
  Touch(folder / "Cref" / "money.sav");
  // Without write permission on the parent, "Cref" may be emptied but cannot itself be removed, so
  // the error names it.
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  BeginStartOver();
  auto removed = FinishStartOver(folder.Path());
  // Restored before a skip or a failed check, so the scratch folder can be cleaned up.
  fs::permissions(folder.Path(), fs::perms::owner_all);
  if (removed) GTEST_SKIP() << "running as a user who may remove anything";
  EXPECT_NE(removed.ErrorMessage().find("Cref"), std::string::npos) << removed.ErrorMessage();
  EXPECT_TRUE(SavingStopped());
  SetSavingStopped(false);
}

}  // namespace

/*
 * Checks the order in which the data folder's sources are tried, then the ways opening it can
 * succeed or fail. The lookup cases use made-up paths and environments and need no disk; the Open
 * tests work on real files inside a scratch folder.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/scratch_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

TEST(DataFolderTest, LocatePicksExplicitThenXdgThenHome) {
  struct Case {
    const char* label;
    fs::path explicitDir;
    std::map<std::string, std::string, std::less<>> env;
    std::string expected;  // empty: an error
  };
  const Case cases[] = {
      {"explicit wins", "/srv/game/", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/u"}}, "/srv/game"},
      {"xdg", "", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}, "/x/data/ravelock"},
      {"relative xdg is ignored", "", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/u"}}, "/home/u/.local/share/ravelock"},
      {"empty xdg is ignored", "", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u/"}}, "/home/u/.local/share/ravelock"},
      {"nothing set", "", {}, ""},
      {"relative home", "", {{"HOME", "home"}}, ""},
  };
  for (const Case& c : cases) {
    auto located = DataFolder::Locate(c.explicitDir, FixedEnvironment(c.env));
    if (c.expected.empty()) {
      ASSERT_FALSE(located.Ok()) << c.label;
      // The error must tell the player which option gets round the missing variables.
      EXPECT_NE(located.ErrorMessage().find("--data-dir"), std::string::npos) << c.label;
    } else {
      ASSERT_TRUE(located.Ok()) << c.label << ": " << located.ErrorMessage();
      EXPECT_EQ(located->string(), c.expected) << c.label;
    }
  }
}

TEST(DataFolderTest, OpenCreatesMissingFolders) {
  ScratchFolder scratch;
  // With HOME alone set, three nested folders are missing and Open has to create them all.
  auto folder = DataFolder::Open({}, FixedEnvironment({{"HOME", scratch.Path().string()}}));
  ASSERT_TRUE(folder.Ok()) << folder.ErrorMessage();
  EXPECT_EQ(folder->Path(), scratch / ".local/share/ravelock");
  EXPECT_TRUE(fs::is_directory(folder->Path()));
  EXPECT_EQ(folder->Text() + "/OrvikCore.dat", (scratch / ".local/share/ravelock/OrvikCore.dat").string());
}

TEST(DataFolderTest, OpenExplainsWhyTheFolderCannotBeMade) {
  ScratchFolder scratch;
  std::ofstream(scratch / "file") << "x";
  // The explicit path exists as a plain file, so Open stops before it tries to create anything.
  auto onFile = DataFolder::Open(scratch / "file");
  ASSERT_FALSE(onFile.Ok());
  EXPECT_NE(onFile.ErrorMessage().find("not a folder"), std::string::npos) << onFile.ErrorMessage();

  // Nothing can exist below a plain file, so this passes the "not a folder" check and fails in
  // create_directories, whose message must name the full path.
  auto under = DataFolder::Open(scratch / "file" / "data");
  ASSERT_FALSE(under.Ok());
  EXPECT_NE(under.ErrorMessage().find((scratch / "file" / "data").string()), std::string::npos) << under.ErrorMessage();
}

TEST(DataFolderTest, OpenRefusesAFolderItCannotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
  ScratchFolder scratch;
  fs::create_directory(scratch / "ro");
  fs::permissions(scratch / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  // The folder already exists, so creation succeeds and the access check is what refuses it.
  auto folder = DataFolder::Open(scratch / "ro");
  // EXPECT rather than ASSERT, so that the permissions are restored below even when this check
  // fails.
  EXPECT_FALSE(folder.Ok());
  fs::permissions(scratch / "ro", fs::perms::owner_all);
}

}  // namespace
}  // namespace engine

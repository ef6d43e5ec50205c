/*
 * Checks the parsing of user-dirs text on its own, then the whole fallback chain against real
 * folders. The second test builds up one scratch home step by step, so each expectation depends on
 * the folders and files made before it.
 */
#include "engine/platform/desktop_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/scratch_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

TEST(DesktopFolderTest, ParsesUserDirsLikeTheShellWould) {
  const fs::path home = "/home/u";
  struct Case {
    const char* text;
    const char* expected;  // nullptr: nothing found
  };
  // The rows cover indentation and a carriage return, both spellings of the home variable, quoted
  // characters, a repeated key, and the near misses that must give nothing.
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u/Desktop"},
      {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"$HOME/Bureau\"\r\n", "/home/u/Bureau"},
      {"XDG_DESKTOP_DIR=\"/mnt/desk/\"", "/mnt/desk"},
      {"XDG_DESKTOP_DIR=\"${HOME}/Schreibtisch\"", "/home/u/Schreibtisch"},
      {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"", "/home/u/My \"Desk\""},
      {"XDG_DESKTOP_DIR=\"$HOME\"", "/home/u"},
      {"XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"", "/home/u/b"},
      {"XDG_DESKTOP_DIR=\"relative/path\"", nullptr},
      {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"", nullptr},
      {"XDG_DESKTOP_DIR=$HOME/unquoted", nullptr},
      {"XDG_DESKTOP_DIRX=\"$HOME/x\"", nullptr},
      {"# XDG_DESKTOP_DIR=\"$HOME/x\"", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto found = DesktopFolder::ParseUserDirs(c.text, "XDG_DESKTOP_DIR", home);
    if (c.expected) {
      ASSERT_TRUE(found.has_value()) << c.text;
      EXPECT_EQ(found->string(), c.expected) << c.text;
    } else {
      // The message is evaluated only when the check fails, that is when found holds a value, so
      // an empty optional is not dereferenced here.
      EXPECT_FALSE(found.has_value()) << c.text << " -> " << found->string();
    }
  }
}

TEST(DesktopFolderTest, FallsBackFromUserDirsToDesktopToHome) {
  ScratchFolder home;
  // The cfg folder does not exist yet, so the first two lookups find no user-dirs file.
  auto env = FixedEnvironment({{"HOME", home.Path().string()}, {"XDG_CONFIG_HOME", (home / "cfg").string()}});
  EXPECT_EQ(DesktopFolder::Find(env).Value(), home.Path());

  fs::create_directory(home / "Desktop");
  EXPECT_EQ(DesktopFolder::Find(env).Value(), home / "Desktop");

  fs::create_directories(home / "cfg");
  std::ofstream(home / "cfg/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
  EXPECT_EQ(DesktopFolder::Find(env).Value(), home / "Desktop") << "a configured folder that is missing is skipped";
  // Once the configured folder exists it wins over Desktop, which is still there.
  fs::create_directory(home / "Bureau");
  EXPECT_EQ(DesktopFolder::Find(env).Value(), home / "Bureau");

  // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
  auto plainEnv = FixedEnvironment({{"HOME", home.Path().string()}});
  // This home has no .config/user-dirs.dirs, so the existing Bureau folder goes unnoticed and
  // Desktop is chosen.
  EXPECT_EQ(DesktopFolder::Find(plainEnv).Value(), home / "Desktop");

  EXPECT_FALSE(DesktopFolder::Find(FixedEnvironment({})).Ok());
}

}  // namespace
}  // namespace engine

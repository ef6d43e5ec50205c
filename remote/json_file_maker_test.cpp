/*
 * Runs the exporter against scratch home folders and inspects the files it leaves. The fixture
 * supplies a scene to hold the exporter, three sample assets and an environment whose HOME is the
 * scratch folder, so the real desktop is not touched. The tests cover a full export, the refusals
 * that must write nothing, and the choice of the desktop folder.
 */
#include "remote/json_file_maker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "remote/example_so.h"
#include "remote/json_text_writer.h"

namespace Pellion {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which ExampleSaveData::Parse rejects, so a
// missing export shows up as a failed assertion.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks the whole tree below the folder, so a file left in an unexpected place is counted too.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) out.push_back(e.path());
  return out;
}

// The list is derived from the number, which makes the assets differ in both fields: 20 gives {20,
// 21}.
ExampleSO Example(std::string key, std::int32_t variable) {
  ExampleSO asset;
  asset.key = std::move(key);
  asset.variable = variable;
  asset.variables = {variable, variable + 1};
  return asset;
}

// An asset holding a float, as the part data do.
struct FloatAsset : DataHolder {
  using DataHolder::DataHolder;
  float value = 0;
  void WriteData(JsonTextWriter& out) const override {
    out.Key("value");
    out.Float(value);
  }
};

// GoogleTest builds a new fixture for each test, so files and exporters do not carry over from one
// test to the next.
class JsonFileMakerTest : public ::testing::Test {
 protected:
  // Each call makes another scene object with its own exporter, which starts with the default
  // folder name. The assets are held by pointer and must live until SaveData returns.
  JsonFileMaker& Maker(std::vector<const DataHolder*> assets) {
    JsonFileMaker& maker = scene.CreateObject("Exporter").AddComponent<JsonFileMaker>();
    maker.dataAssets = std::move(assets);
    return maker;
  }
  engine::EnvLookup Env() const { return engine::FixedEnvironment({{"HOME", home.Path().string()}}); }

  engine::Scene scene;
  engine::ScratchFolder home;
  ExampleSO a = Example("GearTable1", 1), b = Example("GearTable2", 20), c = Example("IS_Interval", 300);
};

TEST_F(JsonFileMakerTest, ThreeAssetsGiveThreeFilesNamedAfterThemThatReadBack) {
  fs::create_directories(home / "Ravelock/DataFiles");
  // An older, longer-lived file under one of the exported names: the export has to replace it, and
  // the read-back below would fail on "old".
  std::ofstream(home / "Ravelock/DataFiles/GearTable2.json") << "old";
  JsonFileMaker& maker = Maker({&a, &b, &c});
  engine::LogCapture log;
  auto folder = maker.SaveData(Env());
  ASSERT_TRUE(folder) << folder.ErrorMessage();
  EXPECT_EQ(*folder, home / "Ravelock/DataFiles");
  EXPECT_EQ(log.Count("Files created at " + home.Path().string() + "/Ravelock/DataFiles\n"), 1) << log.Text();
  // Counted from the home folder down, so a leftover temporary file would make it more than three.
  EXPECT_EQ(FilesUnder(home.Path()).size(), 3u);
  for (const ExampleSO* asset : {&a, &b, &c}) {
    const std::string text = Read(*folder / (asset->key + ".json"));
    auto record = ExampleSaveData::Parse(text);
    ASSERT_TRUE(record) << text;
    EXPECT_EQ(record->variable, asset->variable);
    EXPECT_EQ(record->variables, asset->variables);
  }
  // Pins the exact layout, including the newline at the end, which reading back through the parser
  // would not notice.
  EXPECT_EQ(Read(*folder / "IS_Interval.json"),
            "{\n    \"variable\": 300,\n    \"variables\": [\n        300,\n        301\n    ]\n}\n");
}

TEST_F(JsonFileMakerTest, UnsafeNamesAndValuesWithoutJsonFormWriteNothing) {
  // The same names serve as folder name and as asset key, since both become one path component.
  // They cover the empty name, the dot folders, both slashes and a control character.
  const char* const unsafe[] = {"", ".", "..", "a/b", "../x", "a\x01z", "a\\b"};
  for (const char* name : unsafe) {
    {
      JsonFileMaker& maker = Maker({&a, &b});
      maker.folderName = name;
      auto folder = maker.SaveData(Env());
      EXPECT_FALSE(folder) << "folder name \"" << name << "\"";
      if (!folder) {
        EXPECT_NE(folder.ErrorMessage().find("nothing was written"), std::string::npos);
      }
    }
    // The bad asset stands between two good ones, so an exporter that checked while writing would
    // leave a file for the first.
    ExampleSO bad = Example(name, 5);
    auto folder = Maker({&a, &bad, &b}).SaveData(Env());
    EXPECT_FALSE(folder) << "asset name \"" << name << "\"";
  }
  // Same key as asset a but other values: the clash is about the file name, not the content.
  ExampleSO twin = Example("GearTable1", 9);
  EXPECT_FALSE(Maker({&a, &b, &twin}).SaveData(Env())) << "two assets would share a file";
  EXPECT_FALSE(Maker({&a, nullptr}).SaveData(Env()));
  FloatAsset notFinite("GearPart0");
  notFinite.value = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(Maker({&a, &notFinite}).SaveData(Env()));
  // One check for all the refusals above: none of them may have left a file anywhere under the
  // home folder.
  EXPECT_TRUE(FilesUnder(home.Path()).empty());
}

TEST_F(JsonFileMakerTest, TheFolderFollowsTheUsersDesktop) {
  struct Case {
    const char* userDirs;    // written to ~/.config/user-dirs.dirs; null: no file
    const char* makeFolder;  // made under HOME; null: none
    const char* expected;    // under HOME
  };
  // In order: neither setting nor Desktop folder, so HOME itself; an existing Desktop folder; a
  // configured folder that exists; a configured folder that does not, which falls back to HOME.
  const Case cases[] = {
      {nullptr, nullptr, "Ravelock/DataFiles"},
      {nullptr, "Desktop", "Desktop/Ravelock/DataFiles"},
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Bureau", "Bureau/Ravelock/DataFiles"},
      {"XDG_DESKTOP_DIR=\"$HOME/Missing\"\n", nullptr, "Ravelock/DataFiles"},
  };
  for (const Case& c : cases) {
    // A new home for each case, so a folder made for one case cannot decide the next.
    engine::ScratchFolder fakeHome;
    if (c.userDirs) {
      fs::create_directories(fakeHome / ".config");
      std::ofstream(fakeHome / ".config/user-dirs.dirs") << c.userDirs;
    }
    if (c.makeFolder) fs::create_directories(fakeHome / c.makeFolder);
    JsonFileMaker& maker = Maker({&a});
    auto folder = maker.SaveData(engine::FixedEnvironment({{"HOME", fakeHome.Path().string()}}));
    ASSERT_TRUE(folder) << folder.ErrorMessage();
    EXPECT_EQ(*folder, fakeHome / c.expected);
    EXPECT_TRUE(fs::is_regular_file(fakeHome / c.expected / "GearTable1.json")) << c.expected;
  }
  EXPECT_FALSE(Maker({&a}).SaveData(engine::FixedEnvironment({}))) << "no HOME, no desktop";
}

}  // namespace
}  // namespace Pellion

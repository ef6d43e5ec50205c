/*
 * Tests which level the manager builds, and in what order it destroys, creates and saves. Each
 * test uses the fixture to assemble a small scene over a scratch data folder, steps it so that the
 * first frame loads a level, and then compares the shared log, the files or the values. The brain
 * and the folder outlive the scenes inside a test, so a second scene acts as a second start of the
 * game.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_start_fixture.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Core {
namespace {

using namespace game_start_test;
using Cref::CrefSubscriber;

TEST_F(GameStart, ChoosesTheLevelFromTheSavedIndices) {
  struct Case {
    const char* name;
    int current;
    int random;
    std::vector<std::string> levels, randomLevels;
    const char* expected;
  };
  // In the fourth case OnCreate copies {A, B} into the empty random list, so random index 1 gives
  // B.
  const Case cases[] = {
      {"first level", 0, 0, {"A", "B"}, {"C", "D"}, "A"},
      {"second level", 1, 0, {"A", "B"}, {"C", "D"}, "B"},
      {"past the list: random level", 2, 1, {"A", "B"}, {"C", "D"}, "D"},
      {"no random levels: the levels stand in", 2, 1, {"A", "B"}, {}, "B"},
      {"negative index: first level", -4, 0, {"A", "B"}, {"C", "D"}, "A"},
      {"random index out of range: first random level", 5, 7, {"A"}, {"C", "D"}, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the files of the previous case are removed first.
    for (const char* id : {"currentLevelIndex", "rndLevelIndex"})
      fs::remove(DataFile(std::string("Cref/") + id + ".sav"));
    Int("currentLevelIndex").SetValue(c.current);
    // The indices have to reach the disk: the start gives values their defaults and then loads
    // what was saved.
    Int("currentLevelIndex").SaveValue();
    Int("rndLevelIndex").SetValue(c.random);
    Int("rndLevelIndex").SaveValue();
    // The log is shared by the cases too, and the comparison below expects exactly one line.
    log_.clear();
    engine::LogCapture capture;
    engine::Scene scene;
    Build(scene, c.levels, c.randomLevels);
    scene.Step(1);
    EXPECT_EQ(log_, (Log{std::string("level ") + c.expected + " created"}));
  }
}

TEST_F(GameStart, LoadLevelDestroysTheOldLevelBeforeMakingTheNew) {
  engine::Scene scene;
  GameManager& game = Build(scene, {"A", "B"});
  scene.Step(1);
  log_.clear();
  game.LoadLevel();
  EXPECT_EQ(log_, (Log{"level A destroyed", "level A created"}));
  // The count shows that the old manager has already left the scene when LoadLevel returns.
  std::vector<LevelManager*> levels;
  scene.FindComponents(levels);
  EXPECT_EQ(levels.size(), 1u);
}

// Moving from index 0 to 1 passes the end of the one-level list and forces a draw. Whichever of C
// and D is drawn, the log is the same, so the test doesn't depend on the random number.
TEST_F(GameStart, LoadNextLevelPastTheListDrawsAndSavesTheRandomIndexFirst) {
  engine::Scene scene(42);
  GameManager& game = Build(scene, {"A"}, {"C", "D"});
  scene.Step(1);
  log_.clear();
  // Looks at the save files at the moment the new level is created, which is the only time the
  // order of the two saves can be seen.
  struct FileCheck : engine::Component {
    Log* log;
    fs::path dir;
    void OnCreate() override {
      log->push_back(std::string("rnd saved: ") + (fs::exists(dir / "Cref/rndLevelIndex.sav") ? "yes" : "no") +
                     ", current saved: " + (fs::exists(dir / "Cref/currentLevelIndex.sav") ? "yes" : "no"));
    }
  };
  for (const char* name : {"C", "D"}) {
    templates_.Register(name, [this, name](engine::Scene& s, engine::SceneObject* parent) -> engine::SceneObject& {
      engine::SceneObject& root = s.CreateObject(name, parent);
      root.AddComponent<LevelManager>();
      auto& check = root.AddComponent<FileCheck>();
      // OnCreate uses log and dir, so it must not run before this factory has filled them in.
      check.log = &log_;
      check.dir = data_.Path();
      return root;
    });
  }
  game.LoadNextLevel();
  EXPECT_EQ(log_, (Log{"level A destroyed", "rnd saved: yes, current saved: no"}));
  EXPECT_EQ(Int("currentLevelIndex").Value(), 1);
  // The level index was absent during creation, so finding it now places its save after the build.
  EXPECT_TRUE(fs::exists(DataFile("Cref/currentLevelIndex.sav")));
}

TEST_F(GameStart, TwoStartsOnOneFolderCreateTheCoreSaveOnceAndLoadSavedValues) {
  engine::LogCapture capture;
  {
    engine::Scene scene;
    Build(scene, {"A"});
    scene.Step(2);
    // Changed and saved after the first start; the second start has to bring 77 back over the
    // default of 0.
    Int("probe").SetValue(77);
    Int("probe").SaveValue();
  }
  ASSERT_TRUE(fs::exists(DataFile("OrvikCore.dat")));
  const auto firstWrite = fs::last_write_time(DataFile("OrvikCore.dat"));
  int signals = 0;
  struct Count {
    int* n;
    void Hit() { ++*n; }
  } count{&signals};
  // Subscribed between the two starts, so the expected count of 1 belongs to the second alone.
  brain_.Find<CrefEvent>("PostGameAwake")->AddEvent(CrefSubscriber::Bind(&count, &Count::Hit));
  {
    engine::Scene scene;
    Build(scene, {"A"});
    scene.Step(2);
    EXPECT_EQ(Int("probe").Value(), 77);
  }
  EXPECT_EQ(signals, 1);
  // The capture spans both starts, so one message means that the second reused the existing file;
  // the unchanged write time confirms it.
  EXPECT_EQ(capture.Count("core save created"), 1);
  EXPECT_EQ(fs::last_write_time(DataFile("OrvikCore.dat")), firstWrite);
}

TEST_F(GameStart, ADamagedCoreSaveIsSetAsideAndTheGameStarts) {
  std::ofstream(DataFile("OrvikCore.dat")) << "\x00\x01garbage";
  engine::LogCapture capture;
  engine::Scene scene;
  Build(scene, {"A"});
  scene.Step(1);
  // Both names must exist afterwards: the old file set aside as .bad and a new core save at the
  // usual path.
  EXPECT_TRUE(fs::exists(DataFile("OrvikCore.dat.bad")));
  EXPECT_TRUE(fs::exists(DataFile("OrvikCore.dat")));
  EXPECT_EQ(log_, (Log{"level A created"}));
  EXPECT_TRUE(capture.Contains("OrvikCore.dat")) << capture.Text();
}

}  // namespace
}  // namespace Orvik::Core

#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/save_load_system.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "game/ravelock_level_manager.h"

namespace Orvik::Core {
namespace {

namespace fs = std::filesystem;
using Cref::CrefEvent;
using Cref::CrefINT;
using Cref::CrefSubscriber;
using Log = std::vector<std::string>;

// Writes a line into the shared log when its object wakes or goes.
struct LifeProbe : engine::Component {
  Log* log = nullptr;
  std::string name;
  void OnCreate() override { log->push_back(name + " created"); }
  void OnDestroy() override { log->push_back(name + " destroyed"); }
};

// A game scene in miniature: a brain, a loader and the game manager, with level templates that
// note when they are built.
class GameStart : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetPersistentDataPath(data_.Path().string());
    brain_.Add<CrefINT>("currentLevelIndex", 0);
    brain_.Add<CrefINT>("rndLevelIndex", 0);
    brain_.Add<CrefINT>("probe", 0);
    brain_.Add<CrefEvent>("PostGameAwake");
    for (const char* name : {"A", "B", "C", "D"}) {
      templates_.Register(
          name, [this, name](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
            engine::SceneObject& root = scene.CreateObject(name, parent);
            auto& level = root.AddComponent<RavelockLevelManager>();
            engine::SceneObject& player = scene.CreateObject("Player", &root);
            level.playerController = engine::Handle<PlayerController>(&player.AddComponent<PlayerController>());
            auto& probe = root.AddComponent<LifeProbe>();
            probe.log = &log_;
            probe.name = std::string("level ") + name;
            return root;
          });
    }
  }

  GameManager& Build(engine::Scene& scene, std::vector<std::string> levels,
                     std::vector<std::string> randomLevels = {}) {
    engine::Scene::BuildScope scope(scene);
    engine::SceneObject& object = scene.CreateObject("GameManager");
    auto& loader = object.AddComponent<Cref::Helper::CrefLoader>();
    loader.crefs = {brain_.FindAny("probe"), nullptr, brain_.FindAny("currentLevelIndex"),
                    brain_.FindAny("rndLevelIndex")};
    auto& game = object.AddComponent<GameManager>();
    game.Levels = std::move(levels);
    game.RandomLevels = std::move(randomLevels);
    game._crefBrain = &brain_;
    game._PostGameAwakeEvent = brain_.Find<CrefEvent>("PostGameAwake");
    game.currentLevelIndex = brain_.Find<CrefINT>("currentLevelIndex");
    game.rndLevelIndex = brain_.Find<CrefINT>("rndLevelIndex");
    game._loader = engine::Handle<Cref::Helper::CrefLoader>(&loader);
    game.templates = &templates_;
    return game;
  }

  CrefINT& Int(const char* id) { return *brain_.Find<CrefINT>(id); }
  fs::path DataFile(const std::string& name) const { return data_.Path() / name; }

  engine::ScratchFolder data_;
  Cref::CrefBrain brain_;
  engine::TemplateRegistry templates_;
  Log log_;
};

struct StartWatcher {
  Log* log;
  CrefINT* probe;
  CrefEvent* post;
  void OnProbe() { log->push_back("probe=" + probe->ToString()); }
  void OnPost() {
    log->push_back(std::string("post-start, level ") + (LevelManager::instance ? "exists" : "none") + ", core save " +
                   (fs::exists(SaveLoadSystem::FilePath()) ? "on disk" : "missing"));
  }
};

TEST_F(GameStart, StartUpThenLevelOnTheFirstFrameInTheirFixedOrder) {
  {
    CrefINT saved("probe", 0);
    saved.SetValue(9);
    saved.SaveValue();
  }
  StartWatcher watcher{&log_, &Int("probe"), brain_.Find<CrefEvent>("PostGameAwake")};
  Int("probe").AddEvent(CrefSubscriber::Bind(&watcher, &StartWatcher::OnProbe));
  watcher.post->AddEvent(CrefSubscriber::Bind(&watcher, &StartWatcher::OnPost));
  Int("probe").SetValue(123);  // Init must bring the default back first
  log_.clear();

  engine::Scene scene;
  GameManager& game = Build(scene, {"A"});
  log_.push_back("creation done");
  EXPECT_EQ(scene.GetClock().targetFrameRate, 60);
  scene.Step(1);

  EXPECT_EQ(log_, (Log{"probe=0", "probe=9", "post-start, level none, core save on disk", "creation done",
                       "level A created"}));
  auto* level = dynamic_cast<RavelockLevelManager*>(GameManager::activeLevel.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(LevelManager::instance.Get(), level);
  EXPECT_EQ(GameManager::instance.Get(), &game);
  EXPECT_EQ(PlayerController::instance.Get(), level->playerController.Get());
  EXPECT_EQ(level->InitTrace(),
            (std::vector<std::string>{
                "UnlockerSaveLoad.Load (absent)", "MainSaveLoad.Load", "LevelManager.instance", "PlayerController.Init",
                "MergeManager.Init (absent)", "GearManager.instance (absent)", "GearPartManager.Init (absent)",
                "MultiplierGearManager.instance (absent)", "PlacementPointManager.Init (absent)",
                "GearTable.Init (absent)", "GearProgressHandler.Init (absent)", "UI_Major.Init (absent)",
                "IncomeTextUpdater.Init (absent)", "UnlockerHandler.Init (absent)", "TutorialManager.Init (absent)"}));
}

TEST_F(GameStart, ChoosesTheLevelFromTheSavedIndices) {
  struct Case {
    const char* name;
    int current;
    int random;
    std::vector<std::string> levels, randomLevels;
    const char* expected;
  };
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
    for (const char* id : {"currentLevelIndex", "rndLevelIndex"})
      fs::remove(DataFile(std::string("Cref/") + id + ".sav"));
    Int("currentLevelIndex").SetValue(c.current);
    Int("currentLevelIndex").SaveValue();
    Int("rndLevelIndex").SetValue(c.random);
    Int("rndLevelIndex").SaveValue();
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
  std::vector<LevelManager*> levels;
  scene.FindComponents(levels);
  EXPECT_EQ(levels.size(), 1u);
}

TEST_F(GameStart, LoadNextLevelPastTheListDrawsAndSavesTheRandomIndexFirst) {
  engine::Scene scene(42);
  GameManager& game = Build(scene, {"A"}, {"C", "D"});
  scene.Step(1);
  log_.clear();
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
      root.AddComponent<RavelockLevelManager>();
      auto& check = root.AddComponent<FileCheck>();
      check.log = &log_;
      check.dir = data_.Path();
      return root;
    });
  }
  game.LoadNextLevel();
  EXPECT_EQ(log_, (Log{"level A destroyed", "rnd saved: yes, current saved: no"}));
  EXPECT_EQ(Int("currentLevelIndex").Value(), 1);
  EXPECT_TRUE(fs::exists(DataFile("Cref/currentLevelIndex.sav")));
}

TEST_F(GameStart, TwoStartsOnOneFolderCreateTheCoreSaveOnceAndLoadSavedValues) {
  engine::LogCapture capture;
  {
    engine::Scene scene;
    Build(scene, {"A"});
    scene.Step(2);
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
  brain_.Find<CrefEvent>("PostGameAwake")->AddEvent(CrefSubscriber::Bind(&count, &Count::Hit));
  {
    engine::Scene scene;
    Build(scene, {"A"});
    scene.Step(2);
    EXPECT_EQ(Int("probe").Value(), 77);
  }
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(capture.Count("core save created"), 1);
  EXPECT_EQ(fs::last_write_time(DataFile("OrvikCore.dat")), firstWrite);
}

TEST_F(GameStart, ADamagedCoreSaveIsSetAsideAndTheGameStarts) {
  std::ofstream(DataFile("OrvikCore.dat")) << "\x00\x01garbage";
  engine::LogCapture capture;
  engine::Scene scene;
  Build(scene, {"A"});
  scene.Step(1);
  EXPECT_TRUE(fs::exists(DataFile("OrvikCore.dat.bad")));
  EXPECT_TRUE(fs::exists(DataFile("OrvikCore.dat")));
  EXPECT_EQ(log_, (Log{"level A created"}));
  EXPECT_TRUE(capture.Contains("OrvikCore.dat")) << capture.Text();
}

}  // namespace
}  // namespace Orvik::Core

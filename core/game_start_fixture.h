#pragma once
// The game's start in miniature, shared by the tests of the game manager and of the levels it
// starts. Header-only so only tests include it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"

namespace Orvik::Core::game_start_test {

namespace fs = std::filesystem;
using Cref::CrefEvent;
using Cref::CrefINT;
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
  /// Adds the level's manager to a template's root; a plain level unless overridden.
  virtual void AddLevel(engine::Scene&, engine::SceneObject& root) { root.AddComponent<LevelManager>(); }

  void SetUp() override {
    engine::SetPersistentDataPath(data_.Path().string());
    brain_.Add<CrefINT>("currentLevelIndex", 0);
    brain_.Add<CrefINT>("rndLevelIndex", 0);
    brain_.Add<CrefINT>("probe", 0);
    brain_.Add<CrefEvent>("PostGameAwake");
    for (const char* name : {"A", "B", "C", "D"}) {
      templates_.Register(name,
                          [this, name](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
                            engine::SceneObject& root = scene.CreateObject(name, parent);
                            AddLevel(scene, root);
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

}  // namespace Orvik::Core::game_start_test

/*
 * Brings the game up and moves it from level to level. Creation finds the cameras and loads saved
 * state, and the first frame then builds a level from the loaded indices. LoadLevel asks
 * ChooseLevel for a template name, destroys the current level and instantiates the new one.
 * LoadNextLevel advances the index and goes through the same path. The static handles are shared
 * with the rest of the game and are replaced when a new manager is created.
 */
#include "core/game_manager.h"

#include "core/cref_brain.h"
#include "core/save_load_system.h"
#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/persistent_data.h"
#include "engine/scene.h"

namespace Orvik::Core {

engine::Handle<GameManager> GameManager::instance;
engine::Handle<engine::Camera> GameManager::Cam;
engine::Handle<LevelManager> GameManager::activeLevel;
engine::Handle<VirtualCameraController> GameManager::_cameraBrain;

namespace {
// The main camera is the lowest-depth camera that is not an overlay.
engine::Camera* FindMainCamera(engine::Scene& scene) {
  std::vector<engine::Camera*> cameras;
  scene.FindComponents(cameras);
  engine::Camera* best = nullptr;
  for (engine::Camera* c : cameras) {
    // The strict comparison keeps the first camera found when depths are equal.
    if (!c->overlay && (!best || c->depth < best->depth)) best = c;
  }
  return best;
}
}  // namespace

engine::SceneObject* GameManager::ActiveCam() {
  ::VirtualCameraController* brain = _cameraBrain.Get();
  return brain ? brain->ActiveVirtualCamera() : nullptr;
}

void GameManager::OnCreate() {
  instance = engine::Handle<GameManager>(this);
  engine::Camera* cam = FindMainCamera(GetScene());
  // With no main camera both handles are left empty, and ActiveCam returns null.
  Cam = engine::Handle<engine::Camera>(cam);
  _cameraBrain = engine::Handle<::VirtualCameraController>(cam ? cam->Object().GetComponent<::VirtualCameraController>()
                                                               : nullptr);
  // A run killed mid-save leaves its temporary behind; no other run writes these folders.
  engine::RemoveLeftoverTemporaries(engine::PersistentDataPath());
  engine::RemoveLeftoverTemporaries(Orvik::Cref::CrefBrain::CrefSaveFolderPath());
  // Defaults from Init have to come before LoadAllCrefs, or they would overwrite the saved values.
  // The event goes last so that its listeners see the loaded ones.
  SaveLoadSystem::Load();
  if (_crefBrain) _crefBrain->Init();
  // Without authored random levels, play past the end draws from the main list again.
  if (RandomLevels.empty()) RandomLevels = Levels;
  GetScene().GetClock().targetFrameRate = 60;
  if (auto* loader = _loader.Get()) loader->LoadAllCrefs();
  if (_PostGameAwakeEvent) _PostGameAwakeEvent->InvokeEvent();
}

// With Levels {A, B} and RandomLevels {C, D}, index 1 gives B, while index 2 is past the list and
// a random index of 1 gives D.
std::string GameManager::ChooseLevel() const {
  // Saved indices could point anywhere; fall back to the first level rather than read past a list.
  int index = currentLevelIndex ? currentLevelIndex->Value() : 0;
  if (index < 0) {
    engine::LogWarning("currentLevelIndex ", index, " is negative; playing the first level");
    index = 0;
  }
  if (static_cast<std::size_t>(index) < Levels.size()) return Levels[static_cast<std::size_t>(index)];
  if (RandomLevels.empty()) {
    engine::LogError("there are no level templates; no level is created");
    return {};
  }
  int random = rndLevelIndex ? rndLevelIndex->Value() : 0;
  if (random < 0 || static_cast<std::size_t>(random) >= RandomLevels.size()) {
    engine::LogWarning("rndLevelIndex ", random, " is outside the ", RandomLevels.size(),
                       " random levels; playing the first of them");
    random = 0;
  }
  return RandomLevels[static_cast<std::size_t>(random)];
}

void GameManager::LoadLevel() {
  activeLevel = {};
  // The old level goes before a name is chosen, so any failure below leaves the game with no level
  // and activeLevel empty.
  if (LevelManager* old = LevelManager::instance.Get()) GetScene().DestroyImmediate(old->Object());
  const std::string chosen = ChooseLevel();
  if (chosen.empty()) return;
  if (!templates) {
    engine::LogError("GameManager has no templates to build level ", chosen, " from");
    return;
  }
  engine::Handle<engine::SceneObject> root = templates->Instantiate(GetScene(), chosen);
  LevelManager* level = root ? root->GetComponent<LevelManager>() : nullptr;
  if (!level) {
    engine::LogError("level template ", chosen, " has no level manager at its root");
    return;
  }
  // Set before InitLevel, so initialisation code can already reach the level through activeLevel.
  activeLevel = engine::Handle<LevelManager>(level);
  level->InitLevel();
}

void GameManager::LoadNextLevel() {
  if (!currentLevelIndex) return;
  currentLevelIndex->SetValue(currentLevelIndex->Value() + 1);
  // The size is cast before the subtraction: an empty list gives -1, where unsigned arithmetic
  // would wrap to a huge number.
  if (currentLevelIndex->Value() > static_cast<int>(Levels.size()) - 1 && rndLevelIndex) {
    rndLevelIndex->SetValue(GetScene().Rng().Range(0, static_cast<int>(RandomLevels.size())));
    // The drawn index is saved before the level is built, the level index only after. A run that
    // ends during the build has not yet saved the advance.
    rndLevelIndex->SaveValue();
  }
  LoadLevel();
  currentLevelIndex->SaveValue();
}

}  // namespace Orvik::Core

#pragma once
// Starts the game: loads the core save, gives every value its default, loads the saved values and
// raises the post-start signal on creation; creates the current level on its first frame.
#include <string>
#include <vector>

#include "core/cref_brain.h"
#include "core/cref_loader.h"
#include "core/cref_value.h"
#include "core/level_manager.h"
#include "core/virtual_camera_controller.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/template_registry.h"

namespace Orvik::Core {

class GameManager : public engine::Component {
 public:
  static engine::Handle<GameManager> instance;
  /// The scene's main camera; used for ray casts and screen projection.
  static engine::Handle<engine::Camera> Cam;
  /// The level manager made from the current level template, or none.
  static engine::Handle<LevelManager> activeLevel;
  static engine::Handle<VirtualCameraController> _cameraBrain;

  // Authored.
  std::vector<std::string> Levels;        ///< level template names
  std::vector<std::string> RandomLevels;  ///< used once past the last of Levels
  Cref::CrefBrain* _crefBrain = nullptr;
  Cref::CrefEvent* _PostGameAwakeEvent = nullptr;
  Cref::CrefINT* currentLevelIndex = nullptr;
  Cref::CrefINT* rndLevelIndex = nullptr;
  engine::Handle<Cref::Helper::CrefLoader> _loader;
  const engine::TemplateRegistry* templates = nullptr;

  static VirtualCameraController* CameraBrain() { return _cameraBrain.Get(); }
  /// The scene object of the virtual camera the controller shows now.
  static engine::SceneObject* ActiveCam();

  void LoadLevel();
  void LoadNextLevel();
  void LoadCurrentLevel() { LoadLevel(); }

  void OnCreate() override;
  void OnFirstFrame() override { LoadLevel(); }

 private:
  /// The template to build now, or empty with an error logged when the lists are out of range.
  std::string ChooseLevel() const;
};

}  // namespace Orvik::Core

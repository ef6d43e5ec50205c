#pragma once
// The logo scene: the game's name over a turning gear for kSeconds of game time (headless too),
// then the scene after it in the build order.
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene.h"

class LogoSceneManager : public engine::Component {
 public:
  static constexpr float kSeconds = 3;

  void OnFirstFrame() override;

  /// The logo scene's objects: a camera, a light, the gear and the name.
  static LogoSceneManager& Build(engine::Scene& scene);

 private:
  static engine::Routine LoadNextAfterWait(engine::Handle<LogoSceneManager> self);
};

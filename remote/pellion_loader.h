#pragma once
// The start-up hooks of the remote configuration and analytics layer, run by the app around the
// first scene.
#include "engine/scene.h"
#include "remote/remote_config_settings.h"

namespace Pellion {

struct PellionLoader {
  /// Before the first scene: nothing to do yet.
  static void AfterAssembliesLoaded() {}
  /// After the first scene: the remote-configuration client first (its downloads start at once),
  /// then the analytics manager.
  static void AfterSceneLoad(engine::Scene& scene, const RemoteConfigSettings& settings);
};

}  // namespace Pellion

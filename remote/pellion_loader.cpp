#include "remote/pellion_loader.h"

#include "remote/remote_config.h"

namespace Pellion {

void PellionLoader::AfterSceneLoad(engine::Scene& scene, const RemoteConfigSettings& settings) {
  if (!RemoteConfig::instance) RemoteConfig::Create(scene, settings);
}

}  // namespace Pellion

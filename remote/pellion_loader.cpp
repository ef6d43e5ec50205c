/*
 * Creates the remote-configuration client and then the analytics manager, skipping either one
 * whose instance already exists.
 */
#include "remote/pellion_loader.h"

#include "analytics/analytic_manager.h"
#include "remote/remote_config.h"

namespace Pellion {

void PellionLoader::AfterSceneLoad(engine::Scene& scene, const RemoteConfigSettings& settings) {
  if (!RemoteConfig::instance) RemoteConfig::Create(scene, settings);
  if (!AnalyticManager::instance) AnalyticManager::Create(scene);
}

}  // namespace Pellion

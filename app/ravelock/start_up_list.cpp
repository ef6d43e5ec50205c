#include "app/ravelock/start_up_list.h"

#include "analytics/analytic_manager.h"
#include "engine/platform/environment.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/reachability.h"
#include "sdk/ad_sdks.h"
#include "services/consent_dialog.h"
#include "services/consent_record.h"
#include "services/keys.h"
#include "services/main_thread_dispatcher.h"
#include "services/plenara.h"
#include "services/plenara_settings.h"

namespace app {

engine::Status RunBeforeFirstScene(engine::Scene& scene, GameStart& start) {
  Quorvel::PlenaraSettings::UseResources(&start.resources);
  Quorvel::MainThreadDispatcher::Create(scene);
  Quorvel::Keys::Load(start.resources, engine::ProcessEnvironment());
  if (!start.options.consent.empty()) {
    if (auto written = Quorvel::ConsentRecord::WriteNow(start.options.consent == "accept"); !written)
      return engine::Fail("consent answer not written: " + written.ErrorMessage());
  }
  sdk::AdSdkOptions sdkOptions;
  sdkOptions.seed = start.options.seed;
  sdkOptions.dataFolder = engine::PersistentDataPath();
  sdkOptions.autoEndAds = start.options.headless;
  sdkOptions.offline = start.options.offline;
  // The game's own reachability check (the no-connection panel) reports the same.
  engine::SetInternetReachability(start.options.offline ? engine::NetworkReachability::NotReachable
                                                        : engine::NetworkReachability::Reachable);
  sdk::CreateAdSdks(scene, start.sdkSim, sdkOptions);
  return engine::Success();
}

void RunAfterFirstScene(engine::Scene& scene, GameStart&) {
  Quorvel::Plenara::AfterSceneLoad();
  if (!Pellion::AnalyticManager::instance) Pellion::AnalyticManager::Create(scene);
  Quorvel::ConsentDialog::Create(scene).AfterSceneLoad();
}

}  // namespace app

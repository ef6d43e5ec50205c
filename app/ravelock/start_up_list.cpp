#include "app/ravelock/start_up_list.h"

#include <chrono>

#include "engine/platform/environment.h"
#include "engine/platform/persistent_data.h"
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
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() /
        100;
    if (auto written = Quorvel::ConsentRecord::Write(start.options.consent == "accept", now); !written)
      return engine::Fail("consent answer not written: " + written.ErrorMessage());
  }
  sdk::AdSdkOptions sdkOptions;
  sdkOptions.seed = start.options.seed;
  sdkOptions.dataFolder = engine::PersistentDataPath();
  sdkOptions.autoEndAds = start.options.headless;
  sdkOptions.offline = start.options.offline;
  sdk::CreateAdSdks(scene, start.sdkSim, sdkOptions);
  return engine::Success();
}

void RunAfterFirstScene(engine::Scene& scene, GameStart&) {
  Quorvel::Plenara::AfterSceneLoad();
  Quorvel::ConsentDialog::Create(scene).AfterSceneLoad();
}

}  // namespace app

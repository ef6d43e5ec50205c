#pragma once
// The ads rig with what the services' start-up needs besides: a data folder for the device's
// preferences, the main-thread dispatcher and valid service keys. Header-only, for tests.
#include <memory>
#include <string>

#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "services/ads_test_rig.h"
#include "services/attribution_ad_data_sender.h"
#include "services/keys.h"
#include "services/main_thread_dispatcher.h"
#include "services/plenara.h"

namespace ads_test {

inline constexpr const char* kMediationKey =
    "Ab3-_9xYz0Ab3-_9xYz0Ab3-_9xYz0Ab3-_9xYz0Ab3-_9xYz0Ab3-_9xYz0Ab3-_9xYz0Ab3-_9xYz0Ab3-_9";
inline constexpr const char* kAttributionApiKey = "abcdefghi_0123abcd";
inline constexpr const char* kAttributionSecret = "0123456789abcdef0123456789abcdef";

struct StartRig {
  explicit StartRig(sdk::MediationSim sim = FastSim()) : previousPath(engine::PersistentDataPath()) {
    engine::SetPersistentDataPath(folder.Path().string());
    Quorvel::Plenara::ResetForTests();
    Quorvel::Keys::Set(Quorvel::KeyRole::Mediation, kMediationKey);
    Quorvel::Keys::Set(Quorvel::KeyRole::AttributionApi, kAttributionApiKey);
    Quorvel::Keys::Set(Quorvel::KeyRole::AttributionSecret, kAttributionSecret);
    ads = std::make_unique<AdsRig>(UnitIds(), std::move(sim), true, folder.Path());
    Quorvel::MainThreadDispatcher::Create(ads->scene);
  }
  ~StartRig() {
    ads.reset();
    Quorvel::Plenara::ResetForTests();
    Quorvel::Keys::Clear();
    engine::SetPersistentDataPath(previousPath);
  }
  StartRig(const StartRig&) = delete;
  StartRig& operator=(const StartRig&) = delete;

  engine::Scene& Scene() { return ads->scene; }
  /// Frames of 1/60 s until the status is Initialized, at most `limit` game seconds.
  bool UntilInitialized(double limit = 10) {
    return ads->Until([] { return Quorvel::Plenara::isInitialized(); }, limit);
  }

  engine::ScratchFolder folder;
  std::string previousPath;
  std::unique_ptr<AdsRig> ads;
};

}  // namespace ads_test

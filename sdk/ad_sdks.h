#pragma once
// Puts the simulated advertising SDKs (mediation, header bidding, in-scene, social, audio logo,
// store review) on one scene object and tells the attribution and analytics SDKs how to behave,
// each writing its lines under <dataFolder>/sdk/.
#include <cstdint>
#include <filesystem>

#include "engine/scene.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

class MediationSdk;

struct AdSdkOptions {
  std::uint64_t seed = 1;
  std::filesystem::path dataFolder;  ///< empty: no line files
  bool autoEndAds = false;           ///< headless: ads end by themselves
  bool offline = false;
};

/// Creates the "AdSdks" object; returns the mediation SDK on it.
MediationSdk& CreateAdSdks(engine::Scene& scene, const SdkSimSettings& settings, const AdSdkOptions& options);

}  // namespace sdk

#pragma once
// A scene with the simulated ad SDKs, the test's settings installed as the services' settings
// asset, and a trace of what the ads code did and when (real seconds). The SDK start follows
// the services' start-up: the initialised callback, on the SDK's worker, queues PrepareManager
// to the main thread. Header-only so only tests and benchmarks include it.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "sdk/ad_sdks.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_manager.h"
#include "services/plenara_settings.h"
#include "services/privacy.h"

namespace ads_test {

/// Every load fills after 0.5 s; ads last 10 s, interstitials may close after 5 s.
inline sdk::MediationSim FastSim() {
  sdk::MediationSim sim;
  sim.initLatency = 0.2f;
  for (sdk::FormatSim& f : sim.formats) {
    f.fillRate = 1;
    f.loadLatency = {0.5f, 0.5f};
    f.adLength = 10;
    f.skipTime = 5;
    f.revenue = 0.01;
    f.networks = {"TestNet"};
  }
  return sim;
}

inline Quorvel::AdSettings UnitIds() {
  Quorvel::AdSettings ads;
  ads.AOS_IS_AdUnitID = "is-unit";
  ads.AOS_RV_AdUnitID = "rv-unit";
  return ads;
}

/// The audio-logo SDK starts in 0.2 s; its ads fill after 0.5 s and play 5 s.
inline sdk::AudioLogoSim FastAudio() {
  sdk::AudioLogoSim audio;
  audio.initLatency = 0.2f;
  audio.fillRate = 1;
  audio.loadLatency = {0.5f, 0.5f};
  audio.adLength = 5;
  audio.revenue = 2.0;
  return audio;
}

struct AdsRig {
  explicit AdsRig(Quorvel::AdSettings ads = UnitIds(), sdk::MediationSim sim = FastSim(), bool withAdSettings = true,
                  std::filesystem::path dataFolder = {}, std::uint64_t seed = 1, sdk::AudioLogoSim audio = FastAudio())
      : scene(seed) {
    Quorvel::AdsManager::ResetForTests();
    Quorvel::Privacy::Reset();
    auto settings = std::make_unique<Quorvel::PlenaraSettings>();
    settings->logLevel = Quorvel::LogLevel::Debug;
    settings->adSettings = std::move(ads);
    settings->hasAdSettings = withAdSettings;
    Quorvel::PlenaraSettings::SetInstance(std::move(settings));
    scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    sdk::SdkSimSettings s;
    s.mediation = std::move(sim);
    s.audioLogo = audio;
    sdk = &sdk::CreateAdSdks(scene, s, {seed, std::move(dataFolder), true, false});
    previousSink = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { Note(line); });
    previousLevel = engine::GetLogLevel();
    engine::SetLogLevel(engine::LogLevel::Debug);
    initializedToken = Quorvel::AdsManager::OnInitialized().Add([this] { Mark("done"); });
  }
  ~AdsRig() {
    Quorvel::AdsManager::ResetForTests();
    engine::SetLogSink(previousSink);
    engine::SetLogLevel(previousLevel);
    Quorvel::PlenaraSettings::SetInstance(nullptr);
  }
  AdsRig(const AdsRig&) = delete;
  AdsRig& operator=(const AdsRig&) = delete;

  /// Starts the SDK; PrepareManager follows on the main thread once it is initialised.
  void StartSdk() {
    init = sdk->onSdkInitialized.ConnectScoped([this](const sdk::SdkConfiguration&) {
      initThread = std::this_thread::get_id();
      scene.Queue().Enqueue([] { Quorvel::AdsManager::PrepareManager(); });
    });
    sdk->InitializeSdk();
  }
  /// Runs frames of 1/60 s until `seconds` of real time have passed (game time may stand still).
  void Seconds(double seconds) {
    const double until = Now() + seconds;
    while (Now() + 1e-9 < until) scene.Frame(1.0f / 60);
  }
  /// Runs until the condition holds, at most `limit` real seconds; false when it never did.
  template <typename Condition>
  bool Until(Condition condition, double limit = 120) {
    const double until = Now() + limit;
    while (!condition()) {
      if (Now() > until) return false;
      scene.Frame(1.0f / 60);
    }
    return true;
  }
  double Now() const { return scene.GetClock().realTime; }

  /// Adds "token@seconds" to the trace.
  void Mark(const std::string& token) {
    char at[32];
    std::snprintf(at, sizeof at, "@%.1f", Now());
    if (!trace.empty()) trace += ' ';
    trace += token + at;
  }
  bool Logged(std::string_view needle) const { return log.find(needle) != std::string::npos; }

  engine::Scene scene;
  sdk::MediationSdk* sdk = nullptr;
  std::string log;    ///< every line written
  std::string trace;  ///< the ad types created and skipped, and the sequence's end
  std::thread::id initThread;

 private:
  // The creation sequence's steps, as they log themselves.
  void Note(std::string_view line) {
    log += line;
    log += '\n';
    static const std::pair<const char*, const char*> kSteps[] = {
        {"Createing Interstitial Ad", "I"},         {"Createing Rewarded Ad", "R"},
        {"Skipping banner initialization", "-B"},   {"Skipping intersitial initialization", "-I"},
        {"Skipping rewarded initialization", "-R"}, {"Audio ad API key is empty", "-A"},
        {"In-scene ads API key is empty", "-S"},    {"In-scene ads are initializing", "S"},
        {"Initializing header bidding", "HB"},
    };
    for (const auto& [text, token] : kSteps) {
      if (line.find(text) != std::string_view::npos) Mark(token);
    }
  }

  engine::ScopedSubscription init;
  engine::LogSink previousSink;
  engine::LogLevel previousLevel;
  Quorvel::EventToken initializedToken = 0;
};

}  // namespace ads_test

#pragma once
// A stand-in for the audio-logo advertising SDK, simulated from the "audio_logo" section of
// content/sdk_sim.json: initialised with an API key and a store id, it tells its start by a
// finished or a failed event, hands out ad units, takes the consent values and a pause state,
// and writes its lines in sdk/audio_logo.jsonl. Its callbacks run on the main thread, through
// its own main-thread object.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/signal.h"
#include "sdk/audio_logo_ad_unit.h"
#include "sdk/line_writer.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

struct AudioLogoError {
  int code = 0;
  std::string message;
};

class AudioLogoSdk : public engine::Component {
 public:
  AudioLogoSdk(AudioLogoSim sim, std::uint64_t seed, std::filesystem::path dataFolder);
  ~AudioLogoSdk() override;
  static AudioLogoSdk* Instance();

  /// Starts the SDK; the finished or the failed event follows after the configured latency.
  void Initialize(const std::string& apiKey, const std::string& storeId);
  bool IsInitialized() const { return initialized_; }
  engine::Signal<> onInitializationFinished;
  engine::Signal<const AudioLogoError&> onInitializationFailed;

  /// A new ad unit; it starts loading at once. Empty before the SDK is initialised.
  std::shared_ptr<AudioLogoAdUnit> CreateAdUnit(AudioAdUnitType type);
  /// The object the SDK runs its main-thread work on; components may be added to it.
  engine::SceneObject& MainThreadObject();

  // Consent.
  void SetGdprConsent(bool consent, std::string tcString);
  void SetDoNotSell(bool doNotSell, std::string ccpaString);
  void SetIsChildDirected(bool childDirected);
  bool GdprConsent() const { return gdprConsent_; }
  const std::string& TcString() const { return tcString_; }
  bool DoNotSell() const { return doNotSell_; }
  bool ChildDirected() const { return childDirected_; }

  /// The app paused or resumed: a playing ad stands still while paused.
  void OnApplicationPause(bool paused);
  bool Paused() const { return paused_; }

  const AudioLogoSim& Sim() const { return sim_; }
  engine::Random& Rng() { return rng_; }
  LineWriter& Lines() { return lines_; }
  double Now() const;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  AudioLogoSim sim_;
  engine::Random rng_;
  LineWriter lines_;
  bool initStarted_ = false, initialized_ = false, initEnded_ = false;
  double initDue_ = 0;
  bool gdprConsent_ = false, doNotSell_ = false, childDirected_ = false, paused_ = false;
  std::string tcString_, ccpaString_;
  std::vector<std::weak_ptr<AudioLogoAdUnit>> units_;
  engine::Handle<engine::SceneObject> mainThreadObject_;
  int unitCount_ = 0;
};

}  // namespace sdk

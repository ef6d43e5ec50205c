#pragma once
// The windowed game's sound: the mixer behind SDL's audio output, provided as the sound device
// while it lives. Where there is no audio (or under CI, or --no-sound) the null device stays in
// use and one info line says why. Headless runs never make one.
#include <memory>

#include "engine/render/audio_output.h"
#include "sdk/sound_device.h"
#include "sdk/sound_mixer.h"

namespace app {

class SoundOutput {
 public:
  /// Opens the output, or returns nothing (and logs one info line) when there is none to open.
  static std::unique_ptr<SoundOutput> Start(bool disabled);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

 private:
  SoundOutput() = default;
  std::unique_ptr<sdk::SoundMixer> mixer_;
  std::unique_ptr<engine::AudioOutput> output_;
  sdk::SoundDevice* previous_ = nullptr;
};

}  // namespace app

#pragma once
// For tests: keeps every voice it is asked to play, so a test checks which effects an action
// plays without listening.
#include <cstddef>
#include <vector>

#include "sdk/sound_device.h"

namespace sdk {

class RecordingSoundDevice final : public SoundDevice {
 public:
  struct Voice {
    SoundEffect effect;
    float pitch;
    float volume;
  };
  /// Provides itself while it lives and puts the earlier device back after.
  RecordingSoundDevice() : previous_(ProvideSoundDevice(this)) {}
  ~RecordingSoundDevice() override { ProvideSoundDevice(previous_); }
  RecordingSoundDevice(const RecordingSoundDevice&) = delete;
  RecordingSoundDevice& operator=(const RecordingSoundDevice&) = delete;

  void Play(SoundEffect effect, float pitch, float volume) override { voices.push_back({effect, pitch, volume}); }
  void SetPaused(bool p) override { paused = p; }

  std::size_t Count(SoundEffect effect) const {
    std::size_t n = 0;
    for (const Voice& v : voices) n += v.effect == effect ? 1 : 0;
    return n;
  }

  std::vector<Voice> voices;
  bool paused = false;

 private:
  SoundDevice* previous_;
};

}  // namespace sdk

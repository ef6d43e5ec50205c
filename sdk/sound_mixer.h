#pragma once
// The mixer behind the real audio output: the effects are made once at construction, each Play
// starts a voice (the oldest is dropped at the cap), and the audio thread pulls mixed samples.
// Play and SetPaused come from the main thread, Mix from the audio thread; a mutex guards the
// voices.
#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include "sdk/sound_device.h"

namespace sdk {

class SoundMixer final : public SoundDevice {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr std::size_t kMaxVoices = 8;

  explicit SoundMixer(int sampleRate = kDefaultSampleRate);

  void Play(SoundEffect effect, float pitch, float volume) override;
  void SetPaused(bool paused) override;
  /// Fills `frames` mono samples; silence while paused or idle.
  void Mix(float* out, std::size_t frames);

  int SampleRate() const { return sampleRate_; }
  std::size_t ActiveVoices();
  const std::vector<float>& Clip(SoundEffect effect) const { return clips_[static_cast<std::size_t>(effect)]; }

 private:
  struct Voice {
    const std::vector<float>* clip;
    double position;
    float step;
    float volume;
  };
  int sampleRate_;
  std::array<std::vector<float>, kSoundEffectCount> clips_;
  std::mutex mutex_;
  std::vector<Voice> voices_;
  bool paused_ = false;
};

}  // namespace sdk

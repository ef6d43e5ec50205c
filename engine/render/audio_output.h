#pragma once
// The sound card, through SDL's own audio: mono float samples pulled from a fill function on
// SDL's audio thread. Opened only by a windowed run; headless runs and tests never open one.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/result.h"

namespace engine {

class AudioOutput {
 public:
  using Fill = std::function<void(float* out, std::size_t frames)>;
  /// Opens the default output at `sampleRate`; `fill` runs on the audio thread.
  static Result<std::unique_ptr<AudioOutput>> Open(int sampleRate, Fill fill);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  int SampleRate() const { return sampleRate_; }

 private:
  AudioOutput() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  Fill fill_;
  unsigned device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace engine

/*
 * Opens an audio output fed by a mixer, and replaces the sound device only once that has worked,
 * so a failed start leaves the old device in use.
 */
#include "app/ravelock/sound_output.h"

#include <cstdlib>

#include "engine/log.h"

namespace app {

std::unique_ptr<SoundOutput> SoundOutput::Start(bool disabled) {
  const char* ci = std::getenv("CI");
  if (disabled || (ci && *ci)) {
    engine::LogInfo("sound: off (", disabled ? "--no-sound" : "CI", ")");
    return nullptr;
  }
  std::unique_ptr<SoundOutput> out(new SoundOutput());
  out->mixer_ = std::make_unique<sdk::SoundMixer>();
  // The callback holds the mixer's own address, which stays the same when the owning pointer
  // passes to the caller.
  sdk::SoundMixer* mixer = out->mixer_.get();
  auto opened = engine::AudioOutput::Open(mixer->SampleRate(),
                                          [mixer](float* samples, std::size_t frames) { mixer->Mix(samples, frames); });
  if (!opened) {
    engine::LogInfo("sound: off (", opened.ErrorMessage(), ")");
    return nullptr;
  }
  out->output_ = std::move(*opened);
  out->previous_ = sdk::ProvideSoundDevice(mixer);
  return out;
}

SoundOutput::~SoundOutput() {
  sdk::ProvideSoundDevice(previous_);
  // The audio thread stops before the mixer it reads goes.
  output_.reset();
}

}  // namespace app

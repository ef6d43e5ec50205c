/*
 * Voices are read positions into clips made at construction. Play adds them, Mix advances them,
 * adds them into the output and removes the finished ones, all under one lock. The clips are not
 * changed afterwards, so voices can point at them.
 */
#include "sdk/sound_mixer.h"

#include <algorithm>

#include "sdk/sound_synth.h"

namespace sdk {

SoundMixer::SoundMixer(int sampleRate) : sampleRate_(sampleRate) {
  for (std::size_t i = 0; i < kSoundEffectCount; ++i)
    clips_[i] = SynthesiseEffect(static_cast<SoundEffect>(i), sampleRate);
  // The cap keeps the size within this reserve, so Play does not allocate while holding the lock.
  voices_.reserve(kMaxVoices);
}

void SoundMixer::Play(SoundEffect effect, float pitch, float volume) {
  const auto index = static_cast<std::size_t>(effect);
  if (index >= kSoundEffectCount || volume <= 0) return;
  std::lock_guard lock(mutex_);
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({&clips_[index], 0.0, std::clamp(pitch, 0.25f, 4.0f), std::min(volume, 1.0f)});
}

void SoundMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

std::size_t SoundMixer::ActiveVoices() {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void SoundMixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard lock(mutex_);
  // Positions stay put, so voices resume where they stopped.
  if (paused_) return;
  for (Voice& v : voices_) {
    const std::vector<float>& clip = *v.clip;
    // Stopping before the last sample keeps clip[at + 1] in range; synthesised clips hold at least
    // one sample, so the subtraction cannot wrap.
    const double last = static_cast<double>(clip.size() - 1);
    for (std::size_t i = 0; i < frames && v.position < last; ++i) {
      // Pitch by stepping through the clip faster or slower, with linear interpolation.
      const auto at = static_cast<std::size_t>(v.position);
      const float f = static_cast<float>(v.position - static_cast<double>(at));
      out[i] += v.volume * (clip[at] + (clip[at + 1] - clip[at]) * f);
      v.position += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= static_cast<double>(v.clip->size() - 1); });
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sdk

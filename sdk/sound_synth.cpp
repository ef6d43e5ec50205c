/*
 * Each effect is a recipe of one or more tones, and synthesis adds the tones into one buffer at
 * their start times. A tone is a wave read at a running phase, shaped by an envelope. The noise
 * state starts from a fixed seed for each effect and is shared by its tones, so their order in a
 * recipe affects the samples.
 */
#include "sdk/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sdk {
namespace {

enum class Wave { Sine, Triangle, Square, Noise };

// One note: a wave gliding from `from` to `to` Hz under an attack and exponential decay.
struct Tone {
  Wave wave;
  float from, to;  // Hz
  float start;     // seconds after the effect begins
  float length;    // seconds
  float gain;
  // A linear rise; 0.004 s is about 192 samples at 48000 Hz. Percussive tones use a shorter one.
  float attack = 0.004f;
};

struct Recipe {
  std::vector<Tone> tones;
};

Recipe RecipeOf(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::Lift:
      return {{{Wave::Sine, 420, 640, 0, 0.09f, 0.5f}}};
    case SoundEffect::Place:
      return {{{Wave::Sine, 300, 180, 0, 0.1f, 0.6f}, {Wave::Noise, 0, 0, 0, 0.03f, 0.15f}}};
    case SoundEffect::Snap:
      return {{{Wave::Square, 1400, 900, 0, 0.04f, 0.2f, 0.001f}, {Wave::Noise, 0, 0, 0, 0.02f, 0.2f, 0.001f}}};
    case SoundEffect::Complete:
      return {{{Wave::Triangle, 660, 660, 0, 0.12f, 0.45f}, {Wave::Triangle, 990, 990, 0.07f, 0.16f, 0.4f}}};
    case SoundEffect::Join:
      // Three rising notes, each starting 0.08 s after the one before and overlapping it.
      return {{{Wave::Triangle, 523, 523, 0, 0.12f, 0.45f},
               {Wave::Triangle, 659, 659, 0.08f, 0.12f, 0.45f},
               {Wave::Triangle, 784, 784, 0.16f, 0.22f, 0.5f}}};
    case SoundEffect::Sell:
      return {{{Wave::Square, 1320, 1320, 0, 0.06f, 0.18f, 0.001f},
               {Wave::Square, 1760, 1760, 0.06f, 0.14f, 0.18f, 0.001f}}};
    case SoundEffect::PartLevel:
      return {{{Wave::Sine, 440, 880, 0, 0.3f, 0.5f, 0.02f}, {Wave::Triangle, 880, 1320, 0.1f, 0.3f, 0.3f, 0.02f}}};
    case SoundEffect::AreaOpen:
      return {{{Wave::Noise, 0, 0, 0, 0.25f, 0.2f, 0.05f}, {Wave::Sine, 220, 440, 0, 0.35f, 0.5f, 0.03f}}};
    case SoundEffect::SpeedUp:
      return {{{Wave::Sine, 500, 900, 0, 0.07f, 0.4f}}};
    case SoundEffect::Refused:
      return {{{Wave::Square, 180, 150, 0, 0.09f, 0.25f}, {Wave::Square, 150, 120, 0.1f, 0.12f, 0.25f}}};
    case SoundEffect::Press:
      return {{{Wave::Sine, 800, 700, 0, 0.05f, 0.35f, 0.001f}}};
  }
  // An unlisted effect has no tones and becomes a single silent sample.
  return {};
}

// Expects `phase` in [0, 1), as a fraction of a cycle. `noise` is the generator state and moves on
// only for the Noise wave.
float WaveAt(Wave wave, float phase, std::uint32_t& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2 * std::numbers::pi_v<float> * phase);
    case Wave::Triangle:
      // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
      return 4 * std::abs(phase - 0.5f) - 1;
    case Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;  // a fixed generator: the same noise every start
      // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2, so the
      // result lies in [-1, 1).
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0;
}

}  // namespace

std::vector<float> SynthesiseEffect(SoundEffect effect, int sampleRate) {
  const Recipe recipe = RecipeOf(effect);
  float end = 0;
  for (const Tone& t : recipe.tones) end = std::max(end, t.start + t.length);
  const float rate = static_cast<float>(std::max(sampleRate, 1));
  // The extra sample means the buffer is never empty, which the mixer relies on when it takes
  // size() - 1.
  std::vector<float> samples(static_cast<std::size_t>(end * rate) + 1, 0.0f);
  std::uint32_t noise = 12345u + static_cast<std::uint32_t>(effect);
  for (const Tone& t : recipe.tones) {
    const auto first = static_cast<std::size_t>(t.start * rate);
    const auto count = static_cast<std::size_t>(t.length * rate);
    float phase = 0;
    // The second bound guards against start and length rounding differently from their sum.
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
      const float at = static_cast<float>(i) / rate;
      const float progress = at / t.length;
      const float attack = std::min(1.0f, at / t.attack);
      // Falls to about 1% by the end, so the tail needs no click-avoiding fade of its own.
      const float envelope = attack * std::exp(-4.6f * progress) * (1.0f - progress);
      samples[first + i] += t.gain * envelope * WaveAt(t.wave, phase, noise);
      // Adding up the current frequency makes the glide smooth: Lift is at 530 Hz halfway from 420
      // to 640, about 0.011 of a cycle per sample at 48000 Hz.
      phase += (t.from + (t.to - t.from) * progress) / rate;
      // Keeps the phase in [0, 1), which the triangle and square formulas need.
      phase -= std::floor(phase);
    }
  }
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  return samples;
}

}  // namespace sdk

/*
 * Computes the offset curves for punch, shake and jump motion as pure functions of progress t, so
 * the same inputs give the same result at any frame rate. Each returns zero outside the open range
 * 0 to 1, and the negated comparison sends NaN there as well.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// SplitMix64: a stateless hash, so a shake key depends only on the seed and the key's number.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, and maps them to -1 inclusive up to 1
// exclusive.
float Signed(std::uint64_t bits) {
  return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24) * 2.0f - 1.0f;
}

glm::vec4 ShakeKey(int key, int keys, std::uint64_t seed, glm::vec4 strength) {
  if (key <= 0 || key >= keys) return glm::vec4(0);
  const float envelope = 1.0f - static_cast<float>(key) / static_cast<float>(keys);
  const std::uint64_t base = Mix(seed ^ Mix(static_cast<std::uint64_t>(key)));
  glm::vec4 r;
  for (int axis = 0; axis < 4; ++axis) r[axis] = Signed(Mix(base + static_cast<std::uint64_t>(axis)));
  return r * strength * envelope;
}

}  // namespace

float PunchCurve(float t, int vibrato, float elasticity) {
  if (!(t > 0) || t >= 1) return 0;
  // With vibrato 10 and t 0.05 the sine peaks at 1, and the envelope brings the result to 0.95.
  const float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(std::max(vibrato, 1)) * t);
  const float swing = wave < 0 ? wave * std::clamp(elasticity, 0.0f, 1.0f) : wave;
  return swing * (1.0f - t);
}

glm::vec4 ShakeCurve(float t, int vibrato, std::uint64_t seed, glm::vec4 strength) {
  if (!(t > 0) || t >= 1) return glm::vec4(0);
  const int keys = std::max(vibrato, 1) + 1;  // key 0 and the last key are at rest
  // With vibrato 10 there are 11 intervals, so t 0.5 gives x 5.5: halfway between keys 5 and 6.
  const float x = t * static_cast<float>(keys);
  const int k = static_cast<int>(std::floor(x));
  const float f = x - static_cast<float>(k);
  const glm::vec4 a = ShakeKey(k, keys, seed, strength);
  const glm::vec4 b = ShakeKey(k + 1, keys, seed, strength);
  return a + (b - a) * f;
}

float JumpCurve(float t, int jumps) {
  if (!(t > 0) || t >= 1) return 0;
  const float x = t * static_cast<float>(std::max(jumps, 1));
  const float f = x - std::floor(x);
  return 4.0f * f * (1.0f - f);
}

}  // namespace engine

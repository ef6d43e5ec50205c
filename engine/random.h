#pragma once
// Seeded randomness. Every random choice in the game goes through one of these, so a seed
// replays a run exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  /// An integer in [low, high); low when the range is empty.
  int Range(int low, int high) {
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high - 1)(engine_);
  }
  /// A float in [low, high].
  float Range(float low, float high) {
    if (high <= low) return low;
    return std::uniform_real_distribution<float>(low, high)(engine_);
  }
  /// A float in [0, 1).
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
  std::uint64_t Next() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine

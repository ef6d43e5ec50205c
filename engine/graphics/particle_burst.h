#pragma once
// A burst of small round particles thrown out from its object, falling and fading; simulated
// on the CPU in game time and drawn as camera-facing sprites. The same seed gives the same burst.
#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <vector>

#include "engine/component.h"
#include "engine/graphics/color.h"

namespace engine {

struct ParticleBurstDef {
  int count = 24;                ///< particles per burst, 0..4096
  float lifetime = 0.8f;         ///< seconds
  float lifetimeSpread = 0.3f;   ///< each particle lives lifetime * (1 - spread * r), r in [0, 1)
  float speed = 3.0f;            ///< world units per second
  float speedSpread = 0.5f;      ///< each particle is speed * (1 - spread * r)
  glm::vec3 direction{0, 1, 0};  ///< in the object's space; turned with the object
  float coneDegrees = 60;        ///< half-angle round direction; 180 throws all round
  float emitRadius = 0.0f;       ///< particles start within this distance of the object
  float gravity = 6.0f;          ///< world units per second squared, downwards (-y)
  float drag = 0.5f;             ///< fraction of speed lost per second
  float size = 0.15f;            ///< world units at birth
  float endSize = 0.02f;         ///< world units at the end of life
  Color startColor{1.0f, 0.85f, 0.3f, 1};
  Color endColor{1.0f, 0.4f, 0.1f, 0};
  bool playOnEnable = true;
  bool destroyObjectWhenDone = false;  ///< for one-shot effects made from templates
  std::uint64_t seed = 0;              ///< 0: drawn from the scene's seeded random source at each burst
};

struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
  Color color = colors::White;
};

class ParticleBurst : public Component {
 public:
  ParticleBurst() = default;
  explicit ParticleBurst(ParticleBurstDef definition) : def(definition) {}

  ParticleBurstDef def;

  /// Throws out a burst of def.count particles from where the object is now.
  void Play();
  /// Throws out `count` more particles.
  void Emit(int count);
  /// Removes every particle at once.
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Moves the particles on by `seconds` (the frame calls this with the game frame time).
  void Advance(float seconds);

  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override { Clear(); }

 private:
  std::mt19937_64 random_;
  bool seeded_ = false;
  bool played_ = false;
  std::vector<Particle> particles_;
};

}  // namespace engine

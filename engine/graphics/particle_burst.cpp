/*
 * Spawns, moves and retires a burst's particles on the CPU. Play goes through Emit, which appends
 * to particles_; each frame Advance ages and moves that list and drops the expired, after which
 * OnFrame may destroy the object. Random choices come from one generator, so the number and order
 * of draws decide what a seed produces.
 */
#include "engine/graphics/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

namespace engine {
namespace {

constexpr int kMaxParticles = 4096;

float Uniform(std::mt19937_64& rng) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); }

/// A unit vector within `coneRadians` of `axis`, uniform over the cap of the sphere.
glm::vec3 InCone(std::mt19937_64& rng, glm::vec3 axis, float coneRadians) {
  const float cosMax = std::cos(std::clamp(coneRadians, 0.0f, glm::pi<float>()));
  // Area on a sphere grows evenly with height along its axis, so a uniform z gives an even spread.
  // At 180 degrees cosMax is -1 and z covers the whole sphere.
  const float z = 1.0f - Uniform(rng) * (1.0f - cosMax);
  const float phi = Uniform(rng) * glm::two_pi<float>();
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const glm::vec3 local(r * std::cos(phi), r * std::sin(phi), z);
  // Turn +z onto the axis.
  const glm::vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
  // An orthonormal frame round the axis; which one does not matter for a uniform cone.
  const glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  // The helper is swapped when the axis is nearly vertical, as a cross product of near-parallel
  // vectors could not be normalized.
  const glm::vec3 u = glm::normalize(glm::cross(helper, a));
  const glm::vec3 v = glm::cross(a, u);
  return u * local.x + v * local.y + a * local.z;
}

}  // namespace

void ParticleBurst::OnEnable() {
  if (def.playOnEnable) Play();
}

void ParticleBurst::Play() {
  // Set even if nothing is emitted, so under reduced motion a one-shot object still goes on its
  // next frame.
  played_ = true;
  // Emitting none still draws the burst's seed, so the run's random choices stay the same.
  Emit(GetScene().Tweens().ReducedMotion() ? 0 : def.count);
}

void ParticleBurst::Emit(int count) {
  // A fixed seed is applied once and later bursts continue its sequence; seed 0 draws a new one at
  // each call.
  if (!seeded_ || def.seed == 0) {
    random_.seed(def.seed != 0 ? def.seed : GetScene().Rng().Next());
    seeded_ = true;
  }
  // Limits the live total, not just this call: with 4090 alive, a count of 24 adds 6. Negative
  // counts become 0.
  count = std::clamp(count, 0, kMaxParticles - static_cast<int>(particles_.size()));
  const glm::vec3 origin = Object().Position();
  const glm::quat rotation = Object().Rotation();
  const glm::vec3 axis = rotation * def.direction;
  for (int i = 0; i < count; ++i) {
    Particle p;
    const glm::vec3 dir = InCone(random_, axis, glm::radians(def.coneDegrees));
    // Speed 3 with spread 0.5 gives speeds from 3 down to just above 1.5.
    p.velocity = dir * def.speed * (1.0f - std::clamp(def.speedSpread, 0.0f, 1.0f) * Uniform(random_));
    p.position = origin;
    if (def.emitRadius > 0)
      p.position += InCone(random_, glm::vec3(0, 1, 0), glm::pi<float>()) * def.emitRadius * Uniform(random_);
    // The floor keeps the lifetime positive, since Advance divides by it.
    p.lifetime =
        std::max(0.01f, def.lifetime * (1.0f - std::clamp(def.lifetimeSpread, 0.0f, 0.99f) * Uniform(random_)));
    p.size = def.size;
    p.color = def.startColor;
    particles_.push_back(p);
  }
}

void ParticleBurst::Advance(float seconds) {
  if (seconds <= 0 || particles_.empty()) return;
  // Drag 0.5 over 0.05 s keeps 0.975 of the velocity; the floor of 0 stops a long step from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - def.drag * seconds);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y -= def.gravity * seconds;
    p.velocity *= keep;
    p.position += p.velocity * seconds;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = glm::mix(def.size, def.endSize, t);
    p.color = glm::mix(def.startColor, def.endColor, t);
  }
  // Order is kept so a seed replays the same draw order too.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
}

void ParticleBurst::OnFrame() {
  Advance(Time().deltaTime);
  if (particles_.empty() && played_ && def.destroyObjectWhenDone) GetScene().Destroy(Object());
}

}  // namespace engine

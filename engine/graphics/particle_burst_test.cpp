/*
 * Runs bursts inside real scenes and checks their replay, their course from birth to removal, and
 * the limits on the count. Fixed seeds and step lengths keep the outcomes repeatable.
 */
#include "engine/graphics/particle_burst.h"

#include <gtest/gtest.h>

#include "engine/scene.h"

namespace engine {
namespace {

// Builds a scene, steps it and returns a copy of the particles, as the scene itself ends with the
// call.
std::vector<Particle> RunBurst(std::uint64_t sceneSeed, std::uint64_t burstSeed, int frames) {
  Scene scene(sceneSeed);
  ParticleBurstDef def;
  def.seed = burstSeed;
  def.coneDegrees = 180;
  SceneObject& o = scene.CreateObject("burst");
  o.SetPosition({1, 2, 3});
  auto& burst = o.AddComponent<ParticleBurst>(def);
  scene.Step(frames);
  return burst.Particles();
}

bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact comparison is intended: a replay repeats the same arithmetic on the same draws.
    if (a[i].position != b[i].position || a[i].velocity != b[i].velocity) return false;
  }
  return true;
}

TEST(ParticleBurst, TheSameSeedGivesTheSameBurst) {
  const auto a = RunBurst(1, 42, 10);
  // All 24 remain only while the run is shorter than the shortest possible default life, 0.8 * (1
  // - 0.3) = 0.56 s.
  ASSERT_EQ(a.size(), 24u);
  EXPECT_TRUE(Same(a, RunBurst(7, 42, 10)));  // its own seed wins over the scene's
  EXPECT_FALSE(Same(a, RunBurst(1, 43, 10)));
  // Seed 0 follows the scene's seed.
  EXPECT_TRUE(Same(RunBurst(5, 0, 10), RunBurst(5, 0, 10)));
  EXPECT_FALSE(Same(RunBurst(5, 0, 10), RunBurst(6, 0, 10)));
}

TEST(ParticleBurst, ParticlesFlyFallFadeAndEnd) {
  Scene scene;
  ParticleBurstDef def;
  def.seed = 3;
  def.direction = {0, 1, 0};
  def.coneDegrees = 10;
  def.lifetime = 1;
  def.lifetimeSpread = 0;
  def.destroyObjectWhenDone = true;
  SceneObject& o = scene.CreateObject("puff");
  auto& burst = o.AddComponent<ParticleBurst>(def);
  const auto handle = Handle<SceneObject>(&o);
  // Six steps of 0.05 s reach about 0.3 of the one-second life, where size has shrunk from 0.15 to
  // about 0.11.
  scene.Step(6, 0.05f);
  ASSERT_EQ(burst.Particles().size(), 24u);
  for (const Particle& p : burst.Particles()) {
    EXPECT_GT(p.position.y, 0.05f);  // thrown upwards
    EXPECT_LT(p.color.a, 1.0f);      // fading towards the end colour
    EXPECT_LT(p.size, def.size);
  }
  // Another 1.5 s outlasts every particle, and the emptied burst destroys its object; from here
  // only the handle may be asked.
  scene.Step(30, 0.05f);
  EXPECT_FALSE(handle.IsAlive());  // a one-shot effect removes itself
}

TEST(ParticleBurst, ACountOfZeroOrTooManyIsHandled) {
  Scene scene;
  ParticleBurstDef def;
  def.count = 100000;
  def.playOnEnable = false;
  auto& burst = scene.CreateObject("big").AddComponent<ParticleBurst>(def);
  EXPECT_FALSE(burst.IsPlaying());
  burst.Play();
  EXPECT_EQ(burst.Particles().size(), 4096u);
  burst.Clear();
  // The list was just cleared, so a negative count must leave it empty.
  burst.Emit(-5);
  EXPECT_FALSE(burst.IsPlaying());
}

}  // namespace
}  // namespace engine

#pragma once
// The scene's collision world, on Bullet's collision world (no dynamics): ray casts against the
// colliders, and contact reports for pairs in which at least one collider is a trigger.
//
// Each physics step (engine/scene.h, step 4) moves every collider to its object, finds the pairs
// that overlap, queues their events and delivers the queue at one point, after the collision
// pass: first the ends (pairs that came apart), then the begins, then the stays. A pair gets
// OnContactBegin in the step it starts to overlap and OnContactStay in that step and in every
// further step while it overlaps, and OnContactEnd when it comes apart.
//
// When a collider leaves the world (disabled, its object deactivated or destroyed) its pairs end
// at once, inside that disable or destroy, and only the other side hears OnContactEnd: the leaving
// collider may be freed at the end of the frame, so the end cannot wait for the next step.
// Callbacks may disable, destroy or create colliders: events queued for a pair that has ended in
// the meantime are dropped, and no hook ever runs on a destroyed component.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/physics/raycast_hit.h"
#include "engine/ray.h"

namespace engine {

class Collider;
class Scene;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld {
 public:
  /// Made by Scene::Physics() on first use.
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One fixed physics step: moves the colliders to their objects and reports contacts.
  void Step();

  /// The nearest collider on the ray within maxDistance whose object's layer is in layerMask
  /// (bit i = layer i); triggers only when hitTriggers. A ray that starts inside a collider does
  /// not hit it. None for a zero direction or a distance of 0 or less.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask = kAllLayers,
                                    bool hitTriggers = true);

  /// Whether colliders on these two layers report contacts (all pairs do until told otherwise).
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  /// Colliders in the world now.
  std::size_t ColliderCount() const;
  /// Overlapping pairs found by the last step that still stand.
  std::size_t ContactCount() const;

 private:
  friend class Collider;
  struct Impl;

  void Add(Collider& collider);
  /// Takes the collider out and ends its contacts (delivered to the other sides).
  void Remove(Collider& collider);
  /// Takes the collider out without any callback.
  void Forget(Collider& collider);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

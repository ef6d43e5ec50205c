#pragma once
// The studio's small helpers: the money text every money label shows, a seeded list shuffle and
// position helpers for one axis of a scene object or a vector.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "core/money_string.h"
#include "engine/random.h"

namespace engine {
class SceneObject;
}

namespace Orvik::Genericsystems {

struct Extends {
  Extends() = delete;

  /// The money text of every money label (core/money_string.h).
  static std::string ToMoneyString(std::uint64_t val) { return Orvik::Genericsystems::ToMoneyString(val); }

  /// Fisher-Yates from the end: while n > 1, draw k in [0, n), lower n, swap elements k and n.
  /// The draws come from `random`, so a seed replays the order.
  template <typename List>
  static void Shuffle(List& list, engine::Random& random) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = random.Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }
  /// The same from a fresh generator seeded with `seed`.
  template <typename List>
  static void Shuffle(List& list, std::uint64_t seed) {
    engine::Random random(seed);
    Shuffle(list, random);
  }

  // One axis of a scene object's local position.
  static void SetLocalX(engine::SceneObject& t, float amount);
  static void SetLocalY(engine::SceneObject& t, float amount);
  static void SetLocalZ(engine::SceneObject& t, float amount);
  static void AddLocalX(engine::SceneObject& t, float amount);
  static void AddLocalY(engine::SceneObject& t, float amount);
  static void AddLocalZ(engine::SceneObject& t, float amount);

  // One axis of a scene object's world position.
  static void SetX(engine::SceneObject& t, float amount);
  static void SetY(engine::SceneObject& t, float amount);
  static void SetZ(engine::SceneObject& t, float amount);
  static void AddX(engine::SceneObject& t, float amount);
  static void AddY(engine::SceneObject& t, float amount);
  static void AddZ(engine::SceneObject& t, float amount);

  // A copy of a vector with one axis replaced or moved.
  static glm::vec3 SetX(glm::vec3 v3, float amount) { return {amount, v3.y, v3.z}; }
  static glm::vec3 SetY(glm::vec3 v3, float amount) { return {v3.x, amount, v3.z}; }
  static glm::vec3 SetZ(glm::vec3 v3, float amount) { return {v3.x, v3.y, amount}; }
  static glm::vec3 AddX(glm::vec3 v3, float amount) { return {v3.x + amount, v3.y, v3.z}; }
  static glm::vec3 AddY(glm::vec3 v3, float amount) { return {v3.x, v3.y + amount, v3.z}; }
  static glm::vec3 AddZ(glm::vec3 v3, float amount) { return {v3.x, v3.y, v3.z + amount}; }
};

}  // namespace Orvik::Genericsystems

#pragma once
// Throws coins from a point to the money counter on the interface. The coins of one spawn stand
// for exactly `count` together. SpawnCoins does nothing while no spawner exists.
#include <glm/vec3.hpp>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/template_registry.h"

namespace Orvik::GenericSystems {

class CoinSpawner : public engine::Component {
 public:
  /// The latest spawner created.
  static engine::Handle<CoinSpawner> instance;

  /// Builds one coin; its root carries a CoinFX and, to be placed, an interface node.
  engine::TemplateRegistry::Builder coinTemplate;
  /// The counter the coins fly to.
  engine::Handle<engine::SceneObject> CoinUITargetPos;
  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::SceneObject> CoinWorldFX;

  void OnCreate() override;
  void OnFirstFrame() override;

  /// `pos` is a world point when UseWorldPos is set (seen through the game's camera), else a
  /// screen pixel. Makes `count` coins of 1, or _overwriteCount coins (when not -1) carrying 1
  /// while any of `count` is left and 0 after, plus one coin with the rest.
  static void SpawnCoins(glm::vec3 pos, int count, int _overwriteCount, bool UseWorldPos, bool useGravity);
};

}  // namespace Orvik::GenericSystems

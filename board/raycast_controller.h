#pragma once
// The rays the finger casts from the main camera: the lift ray that picks up a gear and the tap
// ray that opens a locked area.
#include <cstdint>
#include <optional>

#include "board/board_layers.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/raycast_hit.h"
#include "engine/signal.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
}  // namespace engine

class RaycastController : public engine::Component {
 public:
  /// World units every pointer ray reaches.
  static constexpr float kRayLength = 1000;

  static engine::Handle<RaycastController> instance;
  /// A tap hit this object; the unlockers open the one it is, if it is one.
  engine::Signal<engine::SceneObject&> unlockerTapped;

  std::uint32_t layerMask = 1u << kGearLayer;
  /// Lifting gears is allowed; the player's start-up switches it on.
  bool canUseRay = false;

  /// Lifts the gear under the pointer: not over the interface, not while rays are off, never the
  /// main gear.
  void ShootRay();
  /// Becomes the instance.
  void OnCreate() override { instance = engine::Handle<RaycastController>(this); }
  /// Hands the object under the pointer to the unlockers, unless the pointer is over the interface.
  void ShootRayToUnlockable();
  void SetCanUseRay() { canUseRay = true; }
  void SetCantUseRay() { canUseRay = false; }
  /// The pointer is over an element of the interface.
  bool MouseOverUI() const;

  /// The game's main camera when it is in this scene, else the scene's own main camera.
  static engine::Camera* MainCamera(const engine::Scene& scene);
  /// The nearest hit of the ray from the main camera through the pointer; none without a camera.
  static std::optional<engine::RaycastHit> PointerRay(engine::Scene& scene, std::uint32_t mask,
                                                      float length = kRayLength);
};

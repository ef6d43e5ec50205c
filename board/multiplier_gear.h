#pragma once
// A decoration beside a group of points. Once its unlocker is open and every one of its points
// holds a gear it shows up, turns ten times the board speed the other way, and multiplies the money
// of the gears on those points; it hides again as soon as one of them is empty.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/graphics/material_set.h"
#include "engine/graphics/particle_burst.h"
#include "engine/handle.h"
#include "engine/routine.h"

class PlacementPoint;
class UnlockerPlacementPoint;
namespace engine {
class MeshRenderer;
namespace ui {
class Label;
}
}  // namespace engine

class MultiplierGear : public engine::Component {
 public:
  /// Seconds the scale tweens of a reveal and a hide take.
  static constexpr float kScaleSeconds = 0.5f;
  static constexpr engine::Color kRevealedTextColor{0.02f, 1, 0, 1};

  float multiplier = 2;
  engine::Handle<engine::ui::Label> text;
  std::vector<engine::Handle<PlacementPoint>> placementPoints;
  engine::Handle<engine::SceneObject> gear;
  glm::vec3 rotateAmount{0};
  /// The locked area guarding it; none means it is open.
  engine::Handle<UnlockerPlacementPoint> unlocker;
  engine::Handle<engine::MeshRenderer> meshRenderer;
  engine::MaterialSet greymaterials;
  engine::MaterialSet colormaterials;
  engine::Handle<engine::SceneObject> horizonParticle;
  engine::ParticleBurstDef whirlwind;
  engine::ParticleBurstDef blast;
  bool isChecked = false;
  bool isRevealed = false;
  bool isAlLFull = false;
  engine::RoutineHandle CloseCor;
  std::vector<engine::Handle<engine::SceneObject>> particleSystems;

  /// Writes "x" and the factor.
  void OnCreate() override;
  void OnFrame() override { CheckPlacement(); }

  /// Hides it; its unlocker calls this when it starts.
  void Init() { HideGear(); }
  /// Turns the body one frame, when revealed.
  void RotateGear();
  float GetMultiplyAmount() const { return multiplier; }
  void UpdateSpeed(float speed) { rotateAmount.y = speed; }
  /// Reveals or hides it by its unlocker and the occupancy of its points, and marks the points.
  void CheckPlacement();
  void RevealGear();
  void HideGear();
  void ChangeMaterials(bool isUnlocked);
  /// Its unlocker still stands.
  bool IsLocked() const;

 private:
  static engine::Routine RevealEffects(engine::Handle<MultiplierGear> self);
  void SetTextColor(engine::Color color);
  engine::SceneObject& MakeEffect(const engine::ParticleBurstDef& def, const PlacementPoint& at);
  void ClearEffects();
};

#pragma once
// A decoration beside a group of points that, while revealed, multiplies the money of the gears on
// them. What the board needs of it: its factor and its turn. Revealing and hiding it by the
// occupancy of its points belongs to the rotation driver's side of the board.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

class PlacementPoint;

class MultiplierGear : public engine::Component {
 public:
  float multiplier = 2;
  std::vector<engine::Handle<PlacementPoint>> placementPoints;
  engine::Handle<engine::SceneObject> gear;
  glm::vec3 rotateAmount{0};
  bool isRevealed = false;

  float GetMultiplyAmount() const { return multiplier; }
  /// Turns the body one frame, when revealed.
  void RotateGear();
  void UpdateSpeed(float speed) { rotateAmount.y = speed; }
};

class MultiplierGearManager : public engine::Component {
 public:
  static engine::Handle<MultiplierGearManager> instance;
  std::vector<engine::Handle<MultiplierGear>> multiplierGears;

  void Init() { instance = engine::Handle<MultiplierGearManager>(this); }
  /// Ten times the board speed, the other way round.
  void UpdateSpeed(float newSpeed);
};

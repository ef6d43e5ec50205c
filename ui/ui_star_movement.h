#pragma once
// The star a sold gear sends to the progress bar: it flies in a straight line to the bar's target
// in exactly one second, then shrinks away, pulses the bar's icon and counts one sold gear.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {
class Scene;
}

class UI_StarMovement : public engine::Component {
 public:
  static constexpr float kDuration = 1;
  static constexpr float kShrinkSeconds = 0.2f;
  /// Interface units of the star's side.
  static constexpr float kSize = 64;

  /// Starts the flight to the centre of parent.
  void StartMoving(engine::SceneObject& parent);
  bool IsMoving() const;

  /// A new star under `layer` (an interface node filling the screen) at a point of it given in
  /// interface units from its top-left corner (the template every sale uses).
  static UI_StarMovement& Create(engine::Scene& scene, engine::SceneObject& layer, glm::vec2 at);

 private:
  static engine::Routine Flight(engine::Handle<UI_StarMovement> self, engine::Handle<engine::SceneObject> parent);

  engine::RoutineHandle flight_;
};

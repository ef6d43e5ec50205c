#pragma once
// An obstacle that shuttles between two points for ever: it waits at A, moves to B, waits, moves
// back. With ShakeBeforeMove it trembles along its path during the last ShakeTime seconds of each
// wait, as a warning that it is about to go.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

namespace Orvik::Genericsystems {

class ObstacleMover : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> MovingObstacle;
  engine::Handle<engine::SceneObject> PointA;
  engine::Handle<engine::SceneObject> PointB;
  float STARTDELAY = 1;
  float MotionTime = 1;
  bool EffectRotation = true;
  bool ShakeBeforeMove = true;
  float ShakeTime = 0.25f;
  float ShakeAmount = 0.1f;
  float ShakeRot_Amount = 0.01f;
  float Point_A_StayDelay = 3;
  float Point_B_StayDelay = 3;
  /// World positions and rotations of the two points, taken on the first frame.
  glm::vec3 Point_A_Pos{0};
  glm::vec3 Point_B_Pos{0};
  glm::quat Point_A_Rot{1, 0, 0, 0};
  glm::quat Point_B_Rot{1, 0, 0, 0};

  /// Takes the points' transforms and starts moving after STARTDELAY seconds.
  void OnFirstFrame() override;
  /// Starts the back-and-forth (a running one starts over).
  void MoveAnim();

 private:
  engine::Routine Cycle();
  engine::Routine Stay(glm::vec3 at, glm::quat rotation, glm::quat shakeRotation, glm::vec3 offset, float delay);
  engine::Routine Move(glm::vec3 from, glm::vec3 to, glm::quat fromRotation, glm::quat toRotation);
  /// Puts the obstacle there; false once it is gone.
  bool Place(glm::vec3 position, glm::quat rotation);

  engine::RoutineHandle cycle_;
  double phaseStart_ = 0;  ///< game time the current phase was due to begin
};

}  // namespace Orvik::Genericsystems

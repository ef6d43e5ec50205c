/*
 * Runs the shuttle as one endless routine that awaits a stay and a move for each end in turn. The
 * points' transforms are read once, on the first frame, and a delayed call then starts the cycle.
 * The phases share phaseStart_: each takes it as its own start and advances it by its own length,
 * so they must run one after another. Place reports a lost obstacle, which cuts the phases short
 * and lets the cycle end.
 */
#include "ui/obstacle_mover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

#include "engine/clock.h"
#include "engine/log.h"

namespace Orvik::Genericsystems {

void ObstacleMover::OnFirstFrame() {
  const engine::SceneObject* a = PointA.Get();
  const engine::SceneObject* b = PointB.Get();
  if (!a || !b || !MovingObstacle) {
    engine::LogWarning("ObstacleMover on ", Object().Name(), ": needs MovingObstacle, PointA and PointB; it stays put");
    return;
  }
  Point_A_Pos = a->Position();
  Point_A_Rot = a->Rotation();
  Point_B_Pos = b->Position();
  Point_B_Rot = b->Rotation();
  CallLater("MoveAnim", STARTDELAY, [this] { MoveAnim(); });
}

void ObstacleMover::MoveAnim() {
  // The old cycle has to stop first, or two routines would advance phaseStart_ and place the same
  // obstacle.
  StopRoutine(cycle_);
  // Set before the routine starts, since the first Stay takes its start from it.
  phaseStart_ = Time().time;
  cycle_ = StartRoutine(Cycle());
}

bool ObstacleMover::Place(glm::vec3 position, glm::quat rotation) {
  engine::SceneObject* obstacle = MovingObstacle.Get();
  if (!obstacle) return false;
  obstacle->SetPosition(position);
  if (EffectRotation) obstacle->SetRotation(rotation);
  return true;
}

engine::Routine ObstacleMover::Cycle() {
  for (;;) {
    const std::int64_t began = Time().frameCount;
    const glm::vec3 path = Point_B_Pos - Point_A_Pos;
    // Normalizing a zero-length path would give NaN; when the points coincide, the shake only
    // turns the obstacle.
    const glm::vec3 dir = glm::length(path) > 0.00001f ? glm::normalize(path) : glm::vec3(0);
    // Points from A to B at both ends, so with A at x = 0, B at 6 and the default amount, the
    // shake at B runs between 6 and 6.1.
    const glm::vec3 offset = dir * ShakeAmount;
    co_await Stay(Point_A_Pos, Point_A_Rot, glm::slerp(Point_A_Rot, Point_B_Rot, ShakeRot_Amount), offset,
                  Point_A_StayDelay);
    co_await Move(Point_A_Pos, Point_B_Pos, Point_A_Rot, Point_B_Rot);
    co_await Stay(Point_B_Pos, Point_B_Rot, glm::slerp(Point_B_Rot, Point_A_Rot, ShakeRot_Amount), offset,
                  Point_B_StayDelay);
    co_await Move(Point_B_Pos, Point_A_Pos, Point_B_Rot, Point_A_Rot);
    if (!MovingObstacle) co_return;
    // With every delay and the motion time at 0 a cycle takes no time: one a frame, not a hang.
    if (Time().frameCount == began) co_await engine::WaitFrames{1};
  }
}

engine::Routine ObstacleMover::Stay(glm::vec3 at, glm::quat rotation, glm::quat shakeRotation, glm::vec3 offset,
                                    float delay) {
  // Each phase starts where the last one was due to end, not on the frame it noticed: frames
  // never add up to a drift, however long the obstacle runs.
  const double start = phaseStart_;
  phaseStart_ += delay;
  if (!Place(at, rotation)) co_return;
  if (!ShakeBeforeMove) {
    // Waits only for what is left: a stay of 3 s entered 0.01 s late sleeps for 2.99 s.
    if (const double left = phaseStart_ - Time().time; left > 0) co_await engine::WaitSeconds{static_cast<float>(left)};
    co_return;
  }
  for (;;) {
    const float elapsed = static_cast<float>(Time().time - start);
    if (elapsed >= delay) co_return;
    if (elapsed >= delay - ShakeTime) {
      // Maps the sine from -1..1 to 0..1, so the obstacle swings between its resting place and the
      // full offset, about 16 times a second.
      const float s = (std::sin(100 * elapsed) + 1) / 2;
      if (!Place(at + offset * s, glm::slerp(rotation, shakeRotation, s))) co_return;
    }
    co_await engine::WaitEndOfFrame{};
  }
}

engine::Routine ObstacleMover::Move(glm::vec3 from, glm::vec3 to, glm::quat fromRotation, glm::quat toRotation) {
  const double start = phaseStart_;
  phaseStart_ += std::max(MotionTime, 0.0f);
  for (;;) {
    const float elapsed = static_cast<float>(Time().time - start);
    // A quarter of the motion time gives f = 0.25, or x = 1.5 on a path from 0 to 6. A motion time
    // of 0 or less arrives at once.
    const float f = MotionTime > 0 ? std::clamp(elapsed / MotionTime, 0.0f, 1.0f) : 1.0f;
    if (!Place(from + (to - from) * f, glm::slerp(fromRotation, toRotation, f)) || f >= 1) co_return;
    co_await engine::WaitEndOfFrame{};
  }
}

}  // namespace Orvik::Genericsystems

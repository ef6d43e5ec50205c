/*
 * Drives the board's rotation in one pass per frame: the neighbours of the main points run their
 * connection check, the points are told to turn, and the gears' per-frame flags are dropped. The
 * order matters, because the turn relies on connections found in the same frame. The main points
 * are collected in OnCreate, while the speed is worked out afresh from a base value and a
 * multiplier. A timed boost raises that multiplier, and a routine puts it back to 1.
 */
#include "board/gear_rotator.h"

#include <bit>
#include <cstdint>

#include "board/gear.h"
#include "board/multiplier_gear_manager.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace {

engine::Routine EndDoubleSpeed(engine::Handle<GearRotator> self, float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (GearRotator* rotator = self.Get()) rotator->multiplier = 1;
}

}  // namespace

engine::Handle<GearRotator> GearRotator::instance;

void GearRotator::OnCreate() {
  instance = engine::Handle<GearRotator>(this);
  mainPoints.clear();
  const PlacementPointManager* board = placementPointManager.Get();
  if (!board) return;
  for (const auto& h : board->GetPlacementPoints()) {
    const PlacementPoint* p = h.Get();
    if (p && p->GetPointType() == PlacementPointType::main) mainPoints.push_back(h);
  }
}

float GearRotator::CurrentSpeed() const { return (rotateAmount ? rotateAmount->Value() : 0.0f) * multiplier; }

float GearRotator::GetRotateSpeed() {
  const float speed = CurrentSpeed();
  if (MultiplierGearManager* multipliers = MultiplierGearManager::instance.Get()) multipliers->UpdateSpeed(speed);
  return speed;
}

void GearRotator::OnFrame() {
  const PlacementPointManager* board = placementPointManager.Get();
  if (!board) return;
  for (const auto& m : mainPoints) {
    const PlacementPoint* main = m.Get();
    if (!main) continue;
    for (const auto& n : main->GetNeigbors()) {
      if (PlacementPoint* neighbour = n.Get()) neighbour->CheckHaveConnectionToMain();
    }
  }
  const auto& points = board->GetPlacementPoints();
  if (canRotate) {
    // The multiplier gears hear the speed once, and again only if it changes on the way.
    std::optional<std::uint32_t> told;
    for (const auto& h : points) {
      PlacementPoint* p = h.Get();
      if (!p) continue;
      const float speed = CurrentSpeed();
      // Comparing bit patterns lets a NaN speed match itself, so it is announced once and not
      // again for each point.
      if (const auto bits = std::bit_cast<std::uint32_t>(speed); told != bits) {
        GetRotateSpeed();
        told = bits;
      }
      p->CallRotate(speed);
    }
  }
  // The flags are dropped with rotation off too, so a connection does not outlast its frame.
  for (const auto& h : points) {
    const PlacementPoint* p = h.Get();
    Gear* gear = p && p->IsFull() ? p->GetCurrentGear() : nullptr;
    if (!gear) continue;
    gear->isAlreadyRotated = false;
    gear->ResetHaveConnectionToMain();
  }
}

engine::Status GearRotator::ChangeMultiplier(float seconds) {
  // Stopping the old routine first keeps its end from cutting the new grant short: 30 seconds
  // granted at 0 and again at 21 end at 51, not at 30.
  StopRoutine(_resetRoutine);
  _resetRoutine = StartRoutine(EndDoubleSpeed(engine::Handle<GearRotator>(this), seconds));
  if (!_resetRoutine) {
    std::string message = "rotation: no double speed on \"" + Object().Name() + "\", which is inactive";
    engine::LogWarning(message);
    return engine::Fail(std::move(message));
  }
  // The factor is assigned, not multiplied in, so a grant on top of another stays at 3 and does
  // not reach 9.
  multiplier = kDoubleSpeedFactor;
  _multiplierEnd = Time().time + seconds;
  return engine::Success();
}

std::optional<double> GearRotator::MultiplierEndTime() const {
  if (multiplier == 1 || !_resetRoutine) return std::nullopt;
  return _multiplierEnd;
}

#include "economy/income_calculator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/gear.h"
#include "board/gear_rotator.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/player_controller.h"
#include "economy/money_component.h"
#include "engine/clock.h"

namespace {

constexpr int kFrameLimit = 1000000;

// The few distinct (angle, round) pairs of one calculation: most boards have one or two.
struct RoundCache {
  struct Entry {
    float angle;
    float round;
    int frames;
  };
  std::vector<Entry> entries;
  int Frames(float angle, float round) {
    for (const Entry& e : entries) {
      if (e.angle == angle && e.round == round) return e.frames;
    }
    const int frames = IncomeCalculator::FramesPerRound(angle, round);
    entries.push_back({angle, round, frames});
    return frames;
  }
};

}  // namespace

engine::Handle<IncomeCalculator> IncomeCalculator::instance;

void IncomeCalculator::OnCreate() { instance = engine::Handle<IncomeCalculator>(this); }

int IncomeCalculator::FramesPerRound(float angle, float round) {
  angle = std::fabs(angle);
  if (!(angle > 0) || !std::isfinite(angle) || !(round > 0)) return 0;
  if (round / angle > static_cast<float>(kFrameLimit)) return 0;
  float turned = 0;
  int frames = 0;
  while (turned < round) {
    turned += angle;
    ++frames;
  }
  return frames;
}

float IncomeCalculator::CalculateIncomeAmount() const {
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  const GearRotator* rotator = GearRotator::instance.Get();
  if (!board || !rotator) return 0;
  const float speed = rotator->CurrentSpeed();
  // The rounds of a nominal frame, not of this one: with uneven frames the figure would follow
  // every frame's length, while the money paid over a while follows their average.
  const engine::Clock& clock = Time();
  const float dt = clock.targetFrameRate > 0 ? clock.TargetFrameSeconds() * clock.timeScale : clock.deltaTime;
  RoundCache cache;
  double perSecond = 0;
  for (const auto& h : board->GetPlacementPoints()) {
    const PlacementPoint* point = h.Get();
    const Gear* gear = point ? point->StandingGear() : nullptr;
    if (!gear || !gear->ISGEARFROTATING()) continue;
    // The same float steps as the turning: the point's factor, then the frame's share.
    const float rotateAmount = speed * point->rotateMultiply;
    const float round = static_cast<float>(std::max(1, gear->requiredRoundsForMoneyGain)) * 360.0f;
    double roundsPerSecond = 0;
    if (dt > 0) {
      const int frames = cache.Frames(dt * rotateAmount, round);
      if (frames > 0) roundsPerSecond = 1.0 / (static_cast<double>(frames) * dt);
    } else {
      roundsPerSecond = std::fabs(rotateAmount) / round;
    }
    // A standing gear's point is this one.
    perSecond += static_cast<double>(gear->MoneyForOneRoundOn(point)) * roundsPerSecond;
  }
  const PlayerController* player = PlayerController::instance.Get();
  const MoneyComponent* account = player ? player->GetMoneyComp() : nullptr;
  return static_cast<float>(perSecond * (account ? account->GetMultiplier() : 1.0f));
}

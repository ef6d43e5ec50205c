/*
 * Shows, turns and hides a multiplier gear by the state of its points and its lock. CheckPlacement
 * walks the points each frame, marks them and calls RevealGear or HideGear when the gear's state
 * has to change; both go through ChangeMaterials, which swaps the look and starts or stops the
 * RevealEffects routine. isRevealed gates the turning and the marks, and neither RevealGear nor
 * HideGear changes it while the gear is locked. The routine lists its effects in particleSystems,
 * so a hide can destroy them at whatever step it has reached.
 */
#include "board/multiplier_gear.h"

#include <glm/gtc/quaternion.hpp>

#include "board/placement_point.h"
#include "core/invariant_number.h"
#include "economy/unlocker_placement_point.h"
#include "engine/clock.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/label.h"

namespace {

constexpr glm::vec3 kEffectLift{0, 0.5f, 0};
constexpr float kBlastStep = 0.25f;
constexpr float kWhirlwindSeconds = 0.5f;
constexpr float kHorizonSeconds = 4;

}  // namespace

void MultiplierGear::OnCreate() {
  if (engine::ui::Label* label = text.Get()) label->SetText("x" + Orvik::Cref::FormatInvariant(multiplier));
}

bool MultiplierGear::IsLocked() const {
  const UnlockerPlacementPoint* lock = unlocker.Get();
  // An unlocker that still exists but has isUnlockable false counts as open, just like a missing
  // one.
  return lock && lock->isUnlockable;
}

void MultiplierGear::RotateGear() {
  if (!isRevealed) return;
  engine::SceneObject* body = gear.Get();
  if (!body) return;
  // rotateAmount is in degrees per second: 90 in y over a 0.02 s frame gives 1.8 degrees about the
  // body's own y axis. Normalising below keeps rounding errors from building up over many frames.
  const glm::vec3 d = glm::radians(rotateAmount * Time().deltaTime);
  body->SetLocalRotation(glm::normalize(body->LocalRotation() * glm::quat(d)));
}

void MultiplierGear::CheckPlacement() {
  isChecked = false;
  isAlLFull = true;
  const bool locked = IsLocked();
  for (const auto& h : placementPoints) {
    PlacementPoint* point = h.Get();
    // Once one point fails, isChecked sends the later ones down this branch too. With points full,
    // empty, full on a revealed gear, the first is marked and the other two unmarked; the loop
    // further down then clears the first.
    if (!point || !point->IsFull() || isChecked || !isAlLFull || locked) {
      isAlLFull = false;
      isChecked = true;
      if (point) point->HaveConnectionToMultiplier = false;
    } else if (isRevealed) {
      // Marks wait for isRevealed, so the points get them on the check after the one that reveals
      // the gear.
      point->HaveConnectionToMultiplier = true;
    }
  }
  if (!isAlLFull) {
    if (isRevealed) HideGear();
    for (const auto& h : placementPoints) {
      if (PlacementPoint* point = h.Get(); point && point->IsFull()) point->HaveConnectionToMultiplier = false;
    }
  } else if (!isRevealed) {
    RevealGear();
  }
}

void MultiplierGear::SetTextColor(engine::Color color) {
  if (engine::ui::Label* label = text.Get()) label->SetColor(color);
}

void MultiplierGear::RevealGear() {
  if (IsLocked()) {
    SetTextColor(kRevealedTextColor);
    // While locked only the colours change; isRevealed, the scale and the effects stay as they
    // are.
    if (engine::MeshRenderer* r = meshRenderer.Get()) engine::ApplyMaterialSet(r->Object(), colormaterials);
    return;
  }
  isRevealed = true;
  ChangeMaterials(true);
  SetTextColor(kRevealedTextColor);
  if (engine::SceneObject* body = gear.Get()) {
    // The tween of an earlier hide may still be running and would pull the scale the other way.
    GetScene().Tweens().KillTarget(body->RawHandle());
    GetScene().Tweens().TweenScale(*body, 1.0f, kScaleSeconds);
  }
}

void MultiplierGear::HideGear() {
  if (IsLocked()) {
    SetTextColor(engine::colors::White);
    ChangeMaterials(false);
    return;
  }
  isRevealed = false;
  SetTextColor(engine::colors::White);
  ChangeMaterials(false);
  if (engine::SceneObject* body = gear.Get()) {
    GetScene().Tweens().KillTarget(body->RawHandle());
    GetScene().Tweens().TweenScale(*body, 0.0f, kScaleSeconds);
  }
}

void MultiplierGear::ChangeMaterials(bool isUnlocked) {
  if (engine::MeshRenderer* r = meshRenderer.Get()) {
    engine::ApplyMaterialSet(r->Object(), isUnlocked ? colormaterials : greymaterials);
  }
  // Stopped on both paths, so an older reveal cannot go on adding effects after a hide has cleared
  // the list.
  StopRoutine(CloseCor);
  CloseCor = {};
  if (isUnlocked) {
    CloseCor = StartRoutine(RevealEffects(engine::Handle<MultiplierGear>(this)));
    return;
  }
  // The stopped routine no longer reaches its own clean-up, so the horizon and the listed effects
  // are removed here.
  if (engine::SceneObject* horizon = horizonParticle.Get()) horizon->SetActive(false);
  ClearEffects();
}

engine::SceneObject& MultiplierGear::MakeEffect(const engine::ParticleBurstDef& def, const PlacementPoint& at) {
  engine::SceneObject& effect = GetScene().CreateObject("MultiplierEffect");
  effect.SetPosition(at.Object().Position() + kEffectLift);
  effect.AddComponent<engine::ParticleBurst>(def);
  return effect;
}

void MultiplierGear::ClearEffects() {
  for (const auto& h : particleSystems) {
    if (engine::SceneObject* o = h.Get()) GetScene().Destroy(*o);
  }
  particleSystems.clear();
}

// With two points, counted from the routine's start: blasts at 0 and 0.25 s, both whirlwinds at
// 0.75 s, the horizon on at 1.25 s and everything gone at 5.25 s, give or take a frame for each
// wait.
engine::Routine MultiplierGear::RevealEffects(engine::Handle<MultiplierGear> self) {
  // Points are read by handle after every wait: a point may go with its area meanwhile.
  const std::size_t count = self ? self->placementPoints.size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    MultiplierGear* m = self.Get();
    if (!m) co_return;
    // Listed at once, so a hide during the wait takes it away too.
    if (const PlacementPoint* point = i < m->placementPoints.size() ? m->placementPoints[i].Get() : nullptr) {
      m->particleSystems.push_back(m->MakeEffect(m->blast, *point).Self());
    }
    co_await engine::WaitSeconds{kBlastStep};
  }
  co_await engine::WaitSeconds{kBlastStep};
  if (MultiplierGear* m = self.Get()) {
    for (const auto& h : m->placementPoints) {
      if (const PlacementPoint* point = h.Get())
        m->particleSystems.push_back(m->MakeEffect(m->whirlwind, *point).Self());
    }
  }
  co_await engine::WaitSeconds{kWhirlwindSeconds};
  if (MultiplierGear* m = self.Get()) {
    if (engine::SceneObject* horizon = m->horizonParticle.Get()) horizon->SetActive(true);
  }
  co_await engine::WaitSeconds{kHorizonSeconds};
  if (MultiplierGear* m = self.Get()) {
    m->ClearEffects();
    if (engine::SceneObject* horizon = m->horizonParticle.Get()) horizon->SetActive(false);
  }
}

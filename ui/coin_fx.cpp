/*
 * Moves a coin in two phases told apart by `delay`: a throw while it is above zero, then a
 * straight flight led by animTimer, which also drives the shrinking and the removal.
 */
#include "ui/coin_fx.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/scene.h"

namespace Orvik::GenericSystems {

void CoinFX::Build(glm::vec3 pos, glm::vec3 target, std::int32_t addAmount, bool spread, bool useGravity) {
  AddAmount = addAmount;
  targetPos = target;
  startpos = pos;
  Object().SetLocalPosition(pos);
  engine::Random& random = GetScene().Rng();
  const float r = spread ? 2.0f : 1.0f;
  const float a = random.Range(-r, r);
  const float b = random.Range(-r, r);
  Vel = glm::vec2(2 * a, 2 * b);
  delay = random.Range(0.25f, 0.75f);
  // Comes after the three draws, so the generator advances equally with and without gravity.
  if (!useGravity) {
    delay = 0;
    Vel = glm::vec2(0);
  }
}

void CoinFX::OnFrame() {
  const float dt = Time().deltaTime;
  engine::SceneObject& o = Object();
  delay -= dt;
  if (delay > 0) {
    Vel.y -= 5.5f * dt;
    o.SetLocalPosition(o.LocalPosition() + glm::vec3(Vel.x, -Vel.y, 0));
  } else {
    // Taken once, where the throw ended, so the flight starts without a jump.
    if (!startPosSet) {
      startpos = o.LocalPosition();
      startPosSet = true;
    }
    animTimer += 2 * dt;
    const float t = std::clamp(animTimer, 0.0f, 1.0f);
    o.SetLocalPosition(startpos + (targetPos - startpos) * t);
  }
  if (animTimer > 0.85f) {
    // At 0.925 s is 0.5 and the scale 0.675.
    const float s = std::clamp((animTimer - 0.85f) / 0.15f, 0.0f, 1.0f);
    o.SetLocalScale(glm::vec3(1 - 0.65f * s));
  }
  if (animTimer > 1) GetScene().Destroy(o);
}

}  // namespace Orvik::GenericSystems

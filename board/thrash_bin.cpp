/*
 * While the point is full the timer grows; past the delay it restarts, the gear is destroyed and a
 * puff is created.
 */
#include "board/thrash_bin.h"

#include "board/placement_point.h"
#include "engine/scene.h"

void ThrashBin::OnFrame() {
  PlacementPoint* bin = point.Get();
  if (!bin || !bin->IsFull()) return;
  timer += Time().deltaTime;
  if (timer <= kDelaySeconds) return;
  timer = 0;
  bin->TrashCanDestroyer();
  engine::SceneObject& puff = GetScene().CreateObject("Puff", &bin->Object());
  // A copy, so puffParticle keeps its authored settings.
  engine::ParticleBurstDef def = puffParticle;
  def.destroyObjectWhenDone = true;
  puff.AddComponent<engine::ParticleBurst>(def);
}

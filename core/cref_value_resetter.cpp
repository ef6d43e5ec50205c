/*
 * Resets a list of values at one of two moments, chosen by resetOnStart: OnCreate and OnFirstFrame
 * test the flag in opposite ways, so with the flag left alone just one of them does the work.
 */
#include "core/cref_value_resetter.h"

#include <algorithm>

#include "engine/assert.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Cref::Helper {

CrefValueResetter& CrefValueResetter::Add(engine::SceneObject& object, std::vector<CrefBase*> crefToReset,
                                          bool resetOnStart) {
  // Checked before the object is touched, so a refused list adds no component.
  ENGINE_ASSERT(std::find(crefToReset.begin(), crefToReset.end(), nullptr) == crefToReset.end(),
                "CrefValueResetter::Add: an empty entry; find each value with FindOrOwnValue, which never "
                "gives none");
  // Wired before it wakes: outside a build scope OnCreate would run on empty fields.
  engine::Scene::BuildScope scope(object.GetScene());
  auto& resetter = object.AddComponent<CrefValueResetter>();
  resetter.crefToReset = std::move(crefToReset);
  resetter.resetOnStart = resetOnStart;
  return resetter;
}

void CrefValueResetter::ResetAllCrefs() {
  // Resetting notifies subscribers, which may change this list; an index tested against the
  // current size stays valid where an iterator might not. It also names the empty entry in the
  // log.
  for (std::size_t i = 0; i < crefToReset.size(); ++i) {
    if (CrefBase* cref = crefToReset[i]) {
      cref->ResetDefaultValue();
    } else {
      engine::LogError("value resetter on ", Object().Name(), ": entry ", i, " is empty; it is skipped");
    }
  }
}

void CrefValueResetter::OnCreate() {
  if (!resetOnStart) ResetAllCrefs();
}

void CrefValueResetter::OnFirstFrame() {
  if (resetOnStart) ResetAllCrefs();
}

}  // namespace Orvik::Cref::Helper

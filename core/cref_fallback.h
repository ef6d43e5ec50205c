#pragma once
// A value a builder needs from the registry. When the registry lacks it (a test scene, or content
// without it) the builder gets a value of its own that lives for the whole run, as the registry's
// would, and a warning names who fell back. This is the one policy for such values: builders never
// leave one empty.
#include "core/cref_brain.h"
#include "engine/log.h"

namespace Orvik::Cref {

/// Who asks for a value, and what the player loses while it is a value of the asker's own.
struct ValueAsker {
  ValueAsker(const char* name, const char* loss = nullptr) : name(name), loss(loss) {}
  const char* name;
  const char* loss;
};

/// Values made by FindOrOwnValue when the registry had none.
inline CrefBrain& OwnValues() {
  static CrefBrain* own = new CrefBrain;  // never destroyed: components may hold them until exit
  return *own;
}

/// brain's value of this id and type, else a value of `who`'s own with the given default.
template <typename T, typename... Default>
T* FindOrOwnValue(const CrefBrain* brain, const char* id, ValueAsker who, Default... fallback) {
  if (T* v = brain ? brain->Find<T>(id) : nullptr) return v;
  if (brain) {
    engine::LogWarning(who.name, ": crefs.json holds no ", id, "; keeping a value of its own", who.loss ? "; " : "",
                       who.loss ? who.loss : "");
  }
  if (T* v = OwnValues().Find<T>(id)) return v;
  return &OwnValues().Add<T>(id, fallback...);
}

}  // namespace Orvik::Cref

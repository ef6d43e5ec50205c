#pragma once
// Puts a list of Cref values back to their defaults, in list order: on its first frame, or with
// resetOnStart false on creation, before other components' first frames.
#include <vector>

#include "core/cref_base.h"
#include "engine/component.h"

namespace engine {
class SceneObject;
}

namespace Orvik::Cref::Helper {

class CrefValueResetter : public engine::Component {
 public:
  std::vector<CrefBase*> crefToReset;
  bool resetOnStart = true;

  /// A resetter on object for these values; every entry must be a value.
  static CrefValueResetter& Add(engine::SceneObject& object, std::vector<CrefBase*> crefToReset,
                                bool resetOnStart = true);

  /// ResetDefaultValue on every entry, in order.
  void ResetAllCrefs();

  void OnCreate() override;
  void OnFirstFrame() override;
};

}  // namespace Orvik::Cref::Helper

#pragma once
// The smallest level manager: it only makes itself the current level.
#include "core/level_manager.h"
#include "engine/handle.h"

namespace Orvik::Samples {

class ExampleLevelManager : public Orvik::Core::LevelManager {
 public:
  /// The example initialised last; empty once it is destroyed.
  static engine::Handle<ExampleLevelManager> instance;

  void InitLevel() override;
};

}  // namespace Orvik::Samples

#pragma once
// The base of every level manager: the root component of a level template.
#include "engine/component.h"
#include "engine/handle.h"

namespace Orvik::Core {

class LevelManager : public engine::Component {
 public:
  /// The level manager initialised now; empty once it is destroyed.
  static engine::Handle<LevelManager> instance;

  /// Makes this manager the current one.
  virtual void InitLevel() { instance = engine::Handle<LevelManager>(this); }
};

}  // namespace Orvik::Core

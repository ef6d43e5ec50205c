/*
 * Runs the base set-up first, then records this object in the example's own static handle.
 */
#include "samples/example_level_manager.h"

namespace Orvik::Samples {

engine::Handle<ExampleLevelManager> ExampleLevelManager::instance;

void ExampleLevelManager::InitLevel() {
  LevelManager::InitLevel();
  instance = engine::Handle<ExampleLevelManager>(this);
}

}  // namespace Orvik::Samples

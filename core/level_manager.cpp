/*
 * Holds the one current-level handle, which InitLevel sets and GameManager::LoadLevel reads.
 */
#include "core/level_manager.h"

namespace Orvik::Core {

engine::Handle<LevelManager> LevelManager::instance;

}  // namespace Orvik::Core

#pragma once
// The engine's authored settings (content/engine.json).
#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/platform/resources.h"
#include "engine/result.h"

namespace app {

/// Reads frame rate and time steps from content into the clock; errors name the file.
engine::Status ApplyEngineSettings(const engine::Resources& resources, engine::Clock& clock);

}  // namespace app

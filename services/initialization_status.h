#pragma once
#include <cstdint>

namespace Quorvel {

/// Progress of the services' start-up; it only moves forward.
enum class InitializationStatus : std::int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2 };

}  // namespace Quorvel

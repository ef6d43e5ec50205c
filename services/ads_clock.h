#pragma once
// Where the ad types wait and tell the time: the scene the mediation SDK lives in, on its real
// clock (virtual in headless runs, so tests step frames).
#include <functional>

#include "engine/routine.h"

namespace engine {
class Scene;
}

namespace Quorvel {

/// Real seconds since the start of the mediation SDK's scene; 0 without an SDK.
double RealTimeSinceStartup();
/// Starts an asynchronous routine on that scene; false (and an error line) without an SDK.
bool StartAdsRoutine(engine::Routine routine);
/// Runs `call` after `seconds` of that scene's real time; false (and an error line) without an
/// SDK. What the call holds lives until it has run.
bool CallAfterRealSeconds(float seconds, std::function<void()> call);

}  // namespace Quorvel

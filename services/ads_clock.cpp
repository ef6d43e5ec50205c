/*
 * Runs the ads' timed steps as engine routines on the mediation SDK's scene, so waits and time
 * readings depend on a live SDK instance.
 */
#include "services/ads_clock.h"

#include "engine/clock.h"
#include "engine/scene.h"
#include "sdk/mediation_sdk.h"
#include "services/plenara_logger.h"

namespace Quorvel {
namespace {

// Takes the call by value so that the coroutine frame owns it across the wait; a reference could
// dangle by then.
engine::Routine CallLater(float seconds, std::function<void()> call) {
  co_await engine::WaitRealSeconds{seconds};
  call();
}

}  // namespace

double RealTimeSinceStartup() {
  const sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  return sdk ? sdk->GetScene().GetClock().realTime : 0.0;
}

bool StartAdsRoutine(engine::Routine routine) {
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  if (!sdk) {
    PlenaraLogger::Error("The mediation SDK is not running; a timed ads step cannot start");
    return false;
  }
  sdk->GetScene().StartAsync(std::move(routine));
  return true;
}

bool CallAfterRealSeconds(float seconds, std::function<void()> call) {
  return StartAdsRoutine(CallLater(seconds, std::move(call)));
}

}  // namespace Quorvel

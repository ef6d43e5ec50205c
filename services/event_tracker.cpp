/*
 * Logs stage and custom events once the tracker is initialised and forwards milestone clears to
 * the attribution SDK. Initialize either sets the flag at once or attaches a one-shot callback to
 * the services' ready event, which then calls Initialize again. The flag and the waiting token are
 * process-wide and unlocked.
 */
#include "services/event_tracker.h"

#include <optional>

#include "sdk/attribution_sdk.h"
#include "services/plenara.h"
#include "services/plenara_logger.h"

namespace Quorvel {
namespace {

constexpr const char* kNotInitialized = "Event Tracker is NOT initialized!";

// The one waiting attachment to the ready event, so repeated calls before it still run once.
std::optional<EventToken> gWaiting;

}  // namespace

void EventTracker::AfterSceneLoad() { Initialize(); }

void EventTracker::Initialize() {
  if (Plenara::isInitialized()) {
    if (_isInitialized) {
      PlenaraLogger::Info("Event Tracker is already initialized!");
    } else {
      PlenaraLogger::Info("Initialize Event Tracker");
      _isInitialized = true;
    }
    return;
  }
  // The earlier attachment is replaced rather than joined by a second, which would run Initialize
  // twice and log that it was already initialised.
  if (gWaiting) Plenara::OnPlenaraInitialized().Remove(*gWaiting);
  gWaiting = Plenara::OnPlenaraInitialized().Add([] {
    // The token is dropped first, so that if the services still report not ready, the nested call
    // attaches afresh instead of removing the callback now running.
    gWaiting.reset();
    Initialize();
  });
}

void EventTracker::TryStage(int stageNum, const std::string& stageName) {
  if (!_isInitialized) {
    PlenaraLogger::Info(kNotInitialized);
    return;
  }
  PlenaraLogger::Info("Default Event Tracker: Trying ", stageName, " ", stageNum);
}

void EventTracker::ClearStage(int stageNum, const std::string& stageName) {
  // This comes before the initialised check on purpose of order: clearing stage 10 early sends
  // "Stage10" and then logs that the tracker is not initialised. The stage name is not part of the
  // event.
  if (stageNum == 10 || stageNum == 20 || stageNum == 30) {
    const std::string event = "Stage" + std::to_string(stageNum);
    if (sdk::AttributionSdk* attribution = sdk::AttributionSdk::Instance())
      attribution->TrackEvent(event);
    else
      PlenaraLogger::Warn("attribution SDK not started; ", event, " not sent");
  }
  if (!_isInitialized) {
    PlenaraLogger::Info(kNotInitialized);
    return;
  }
  PlenaraLogger::Info("Default Event Tracker: Cleared ", stageName, " ", stageNum);
}

void EventTracker::LogCustomEvent(const std::string& eventName, const Parameters& parameters) {
  if (!_isInitialized) {
    PlenaraLogger::Info(kNotInitialized);
    return;
  }
  if (parameters.empty()) {
    PlenaraLogger::Info("Default Event Tracker: ", eventName, " logged without any parameters");
    return;
  }
  // The leading newline puts the first pair on its own line, so item = refill gives "\nitem :
  // refill\n".
  std::string text = "\n";
  for (const auto& [key, value] : parameters) text += key + " : " + value + "\n";
  PlenaraLogger::Info("Default Event Tracker: ", eventName, " logged with parameters: ", text);
}

void EventTracker::ResetForTests() {
  // A callback left attached could initialise the tracker in the middle of a later test.
  if (gWaiting) Plenara::OnPlenaraInitialized().Remove(*gWaiting);
  gWaiting.reset();
  _isInitialized = false;
}

}  // namespace Quorvel

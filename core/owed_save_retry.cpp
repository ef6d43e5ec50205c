#include "core/owed_save_retry.h"

#include "core/owed_saves.h"
#include "engine/clock.h"

void OwedSaveRetry::OnFrame() {
  const double now = Time().realTime;
  // The first retry comes a full interval after the first failure.
  if (owed_saves::OwedCount() == 0) {
    _lastTry = now;
    return;
  }
  if (now - _lastTry < kRetrySeconds) return;
  _lastTry = now;
  owed_saves::RetryOwedSaves();
}

#pragma once
// Asks the store's in-app review interface to show its rating prompt. The flow requests a review,
// then launches it with the answer; each operation is waited for on a worker thread that polls it
// every 200 ms (through an injectable sleep), and the flow goes on on the main thread. One flow
// at a time: a request while one runs is refused. Whatever the flow throws ends it, logged, and
// frees it for the next request. Quit() stops and joins every waiting worker.
#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>

#include "engine/routine.h"

namespace Quorvel {

class Review {
 public:
  /// Sleeps between two polls; should return early once `stop` is requested.
  using Sleep = std::function<void(std::chrono::milliseconds, std::stop_token stop)>;
  static constexpr std::chrono::milliseconds kPollInterval{200};

  static void RequestReview();
  /// The flow behind RequestReview, which holds the working flag.
  static void ShowReview();
  /// The same two steps as a routine of the caller's, polling each frame; takes no flag.
  static engine::Routine PrepareAndDisplay();

  static bool IsWorking() { return _isWorking.load(); }
  /// Workers started and not yet ended.
  static int WaitingWorkers();
  /// What the workers sleep between polls; the default sleeps the real time.
  static void SetSleep(Sleep sleep);
  /// Stops every waiting worker and waits for it to end; the flow ends unfinished.
  static void Quit();
  static void ResetForTests();

 private:
  static inline std::atomic<bool> _isWorking{false};
  friend struct ReviewFlow;
};

}  // namespace Quorvel

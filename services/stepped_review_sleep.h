#pragma once
// The review workers' sleep on the scene's stepped clock, for runs that must replay exactly
// (headless runs, tests): a worker's 200 ms pass with the frames, and each frame waits until
// every live worker has polled and is asleep again (or has ended), so when a flow goes on never
// depends on how fast the threads happen to run. While it lives, Review sleeps through it.
#include <condition_variable>
#include <map>
#include <mutex>

#include "engine/component.h"

namespace Quorvel {

class SteppedReviewSleep : public engine::Component {
 public:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  /// Moves the sleepers' clock on by `seconds` and waits for the workers as above.
  void Advance(double seconds);
  /// How many times a worker has slept through it.
  int Sleeps() const;

 private:
  void Sleep(double seconds, std::stop_token stop);
  bool Settled() const;  // every live worker asleep past now

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  double now_ = 0;
  std::multimap<double, int> asleep_;  // wake-up times of the workers asleep
  bool closed_ = false;
  int sleeps_ = 0;
};

}  // namespace Quorvel

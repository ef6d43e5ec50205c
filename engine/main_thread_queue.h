#pragma once
// Work handed to the main thread from any other thread (SDK callbacks). The only lock in the game.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  /// Safe from any thread. The action runs on the main thread at the next drain.
  void Enqueue(std::function<void()> action);
  /// Runs everything queued before the call, in order; work queued meanwhile waits for the next
  /// drain. Main thread only. Returns the number of actions run.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;  // kept to reuse its capacity
};

}  // namespace engine

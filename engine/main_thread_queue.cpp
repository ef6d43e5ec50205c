/*
 * Actions collect under the mutex in one vector and run from another with the mutex released, so a
 * running action can call Enqueue without deadlocking.
 */
#include "engine/main_thread_queue.h"

#include "engine/log.h"

namespace engine {

void MainThreadQueue::Enqueue(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;
    // The swap also hands queue_ the cleared vector's capacity.
    running_.swap(queue_);
  }
  std::size_t n = running_.size();
  for (auto& action : running_) action();
  running_.clear();
  return n;
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine

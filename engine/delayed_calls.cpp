/*
 * Keeps the calls in one list in scheduling order; cancelling only marks an entry, and Tick
 * removes the marked ones after its walk, so indexes stay valid while calls run.
 */
#include "engine/delayed_calls.h"

#include <algorithm>

namespace engine {

void DelayedCalls::Schedule(AnyHandle owner, std::string name, double due, float interval, std::function<void()> call) {
  calls_.push_back(Call{owner, std::move(name), due, interval, std::move(call)});
}

void DelayedCalls::Cancel(AnyHandle owner, const std::string& name) {
  for (Call& c : calls_) {
    if (c.owner == owner && c.name == name) c.cancelled = true;
  }
}

void DelayedCalls::CancelAll(AnyHandle owner) {
  for (Call& c : calls_) {
    if (c.owner == owner) c.cancelled = true;
  }
}

bool DelayedCalls::IsPending(AnyHandle owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner && c.name == name; });
}

void DelayedCalls::Tick(double now) {
  if (calls_.empty()) return;
  // Calls may schedule or cancel others: walk by index over the calls present at the start.
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled) continue;
    // An owner index of 0 skips this check, so such a call needs no living owner.
    if (calls_[i].owner.index != 0 && !calls_[i].owner.IsAlive()) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].due > now + 1e-9) continue;
    // Moved out before it runs: fn may schedule more calls and reallocate calls_, which would move
    // the function in mid-call.
    std::function<void()> fn = std::move(calls_[i].call);
    if (calls_[i].interval > 0) {
      // Counted from the due time, not from now, and run at most once per Tick: due 1, interval
      // 0.5 and now 2.2 give 1.5.
      calls_[i].due += calls_[i].interval;
    } else {
      calls_[i].cancelled = true;
    }
    fn();
    if (!calls_[i].cancelled) calls_[i].call = std::move(fn);
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
}

}  // namespace engine

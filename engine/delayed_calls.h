#pragma once
// Named calls run after a delay of game time, optionally repeating; cancelled by name or when
// their owner goes away.
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"

namespace engine {

class DelayedCalls {
 public:
  void Schedule(AnyHandle owner, std::string name, double due, float interval, std::function<void()> call);
  void Cancel(AnyHandle owner, const std::string& name);
  void CancelAll(AnyHandle owner);
  bool IsPending(AnyHandle owner, const std::string& name) const;
  /// Runs every call due at game time `now`, in order of scheduling.
  void Tick(double now);
  std::size_t Count() const { return calls_.size(); }

 private:
  struct Call {
    AnyHandle owner;
    std::string name;
    double due;
    float interval;  // 0: once
    std::function<void()> call;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
};

}  // namespace engine

/*
 * Passes a component's requests on to its scene, through which it reaches the clock, the routines
 * and the delayed calls. Routines and calls are filed under the component's own handle, and
 * stopping or cancelling them in bulk finds them by it.
 */
#include "engine/component.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

Component::~Component() = default;

Scene& Component::GetScene() const { return object_->GetScene(); }

const Clock& Component::Time() const { return object_->GetScene().GetClock(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

// Enabling a component on an inactive object only stores the flag. Disabling calls Disable only if
// the component is enabled at that moment.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroyed_) return;
  if (enabled) {
    if (object_->ActiveInHierarchy()) GetScene().Wake(*this);
  } else if (isEnabledNow_) {
    GetScene().Disable(*this, false);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !object_->ActiveInHierarchy()) {
    LogWarning("a routine cannot start on ", object_->Name(), ": the object is inactive or destroyed");
    return {};
  }
  return GetScene().Routines().Start(std::move(routine), handle_);
}

void Component::StopRoutine(RoutineHandle routine) { GetScene().Routines().Stop(routine); }

void Component::StopAllRoutines() { GetScene().Routines().StopOwnedBy(handle_); }

void Component::CallLater(const std::string& name, float seconds, std::function<void()> call) {
  if (destroyed_) return;
  // The due time is absolute game time: 2 seconds asked for at 12.5 gives 14.5.
  GetScene().Calls().Schedule(handle_, name, Time().time + seconds, 0, std::move(call));
}

void Component::CallRepeating(const std::string& name, float seconds, float interval, std::function<void()> call) {
  if (destroyed_) return;
  // An interval of 0 or less becomes 0, which DelayedCalls runs once.
  GetScene().Calls().Schedule(handle_, name, Time().time + seconds, interval > 0 ? interval : 0, std::move(call));
}

void Component::CancelCall(const std::string& name) { GetScene().Calls().Cancel(handle_, name); }

void Component::CancelAllCalls() { GetScene().Calls().CancelAll(handle_); }

bool Component::IsCallPending(const std::string& name) const { return GetScene().Calls().IsPending(handle_, name); }

}  // namespace engine

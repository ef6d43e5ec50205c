/*
 * Ties a subscription to the component's life: taken on creation or on enabling, dropped on
 * destruction and, if so set, on disabling. `assigned` carries that state between the hooks.
 */
#include "core/cref_listener.h"

#include "core/cref_value.h"

namespace Orvik::Cref::Helper {
namespace {

// Used for both adding and removing, because RemoveEvent finds the entry by the same object and
// operation.
CrefSubscriber Bound(CrefListener* listener) { return CrefSubscriber::Bind(listener, &CrefListener::OnValueChange); }

}  // namespace

CrefListener& CrefListener::Add(engine::SceneObject& object, CrefBase* cref, std::function<void()> call) {
  // Capturing by reference works because AddWired runs the lambda before it returns.
  return AddWired<CrefListener>(object, cref, [&call](CrefListener& l) {
    if (call) l.OnValueChangeUEvent.Add(std::move(call));
  });
}

void CrefListener::OnValueChange() { RaiseValueChange(); }

void CrefListener::OnCreate() {
  if (cref) Subscribe();
}

void CrefListener::OnEnable() {
  // The engine enables right after creation; `assigned` keeps that from subscribing twice.
  if (cref && !assigned) Subscribe();
}

void CrefListener::OnFirstFrame() {
  if (cref && runOnValueChangeOnStart && !dynamic_cast<CrefEvent*>(cref)) OnValueChange();
}

void CrefListener::OnDisable() {
  if (cref && stopListenOnDisable) Unsubscribe();
}

void CrefListener::OnDestroy() {
  if (cref) Unsubscribe();
}

void CrefListener::Subscribe() {
  cref->AddEvent(Bound(this));
  assigned = true;
}

void CrefListener::Unsubscribe() {
  if (assigned) cref->RemoveEvent(Bound(this));
  assigned = false;
}

}  // namespace Orvik::Cref::Helper

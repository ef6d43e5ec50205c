#include "core/cref_listener.h"

#include "core/cref_value.h"
#include "engine/scene.h"

namespace Orvik::Cref::Helper {
namespace {

CrefSubscriber Bound(CrefListener* listener) { return CrefSubscriber::Bind(listener, &CrefListener::OnValueChange); }

}  // namespace

CrefListener& CrefListener::Add(engine::SceneObject& object, CrefBase* cref, std::function<void()> call) {
  // Wired before it wakes: outside a build scope OnCreate would run on empty fields.
  engine::Scene::BuildScope scope(object.GetScene());
  auto& listener = object.AddComponent<CrefListener>();
  listener.cref = cref;
  if (call) listener.OnValueChangeUEvent.Add(std::move(call));
  return listener;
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

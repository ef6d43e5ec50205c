#pragma once
// Binds a Cref value to the scene: the listener subscribes to the value and raises the calls its
// builder wired on every change. Its variants write the value into a label as well.
//
// Subscribed on creation (or when enabled again); with stopListenOnDisable it lets go while
// disabled. On its first frame it runs the change once, so a bound label shows the value at once;
// signals (CrefEvent) are never raised by that step.
#include <functional>

#include "core/cref_base.h"
#include "engine/component.h"
#include "engine/scene.h"
#include "engine/ui/callbacks.h"

namespace Orvik::Cref::Helper {

class CrefListener : public engine::Component {
 public:
  bool stopListenOnDisable = true;
  bool runOnValueChangeOnStart = true;
  CrefBase* cref = nullptr;
  /// The calls the builder wired, raised on every change in the order they were added.
  engine::ui::Callbacks<> OnValueChangeUEvent;
  /// Currently subscribed to cref.
  bool assigned = false;

  /// A listener on object raising `call` on every change of cref.
  static CrefListener& Add(engine::SceneObject& object, CrefBase* cref, std::function<void()> call);

  /// The change handler; the subscription calls it through its virtual slot.
  virtual void OnValueChange();

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Adds a T on object listening to cref; `wire` sets the rest before it wakes (outside a build
  /// scope OnCreate would run on empty fields).
  template <typename T, typename Wire>
  static T& AddWired(engine::SceneObject& object, CrefBase* cref, Wire wire) {
    engine::Scene::BuildScope scope(object.GetScene());
    T& listener = object.AddComponent<T>();
    listener.cref = cref;
    wire(listener);
    return listener;
  }
  void RaiseValueChange() {
    if (OnValueChangeUEvent.Count() > 0) OnValueChangeUEvent.Invoke();
  }

 private:
  void Subscribe();
  void Unsubscribe();
};

}  // namespace Orvik::Cref::Helper

#pragma once
// A generic unlock presenter: shows itself while the IUnlocker on unlockControllerObject is
// locked, shows hidingObject once it is unlocked, and forwards start, progress and stop.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/label.h"
#include "ui/i_unlocker.h"

namespace Orvik::Genericsystems {

class Unlocker : public engine::Component {
 public:
  bool autoInit = false;
  engine::Handle<engine::SceneObject> unlockControllerObject;
  engine::Handle<engine::ui::Label> unlockerText;
  engine::Handle<engine::SceneObject> hidingObject;
  engine::ui::Callbacks<> OnUnlock;
  engine::ui::Callbacks<> OnUnlockStart;
  engine::ui::Callbacks<> OnUnlockStop;

  void OnCreate() override;
  void OnFirstFrame() override;

  /// Shows this object while locked and hidingObject once unlocked, then the text.
  void Init();
  void StartUnlock();
  void UnlockUpdate();
  void UnlockTargetObject();
  /// Forwards the stop whether or not the thing is unlocked.
  void StopUnlock();

 private:
  /// The controller's IUnlocker while its component lives; logs once and gives nullptr otherwise.
  IUnlocker* Controller();
  bool IsUnlocked();
  void UpdateText();

  IUnlocker* _unlockObject = nullptr;
  engine::AnyHandle _unlockComponent;  // _unlockObject's component, to notice when it is gone
  bool _reportedMissing = false;
};

}  // namespace Orvik::Genericsystems

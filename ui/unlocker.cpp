/*
 * Turns an IUnlocker's state into what the player sees and hears. OnCreate finds the controller
 * once, and the other methods reach it through Controller(), which checks that it still lives.
 * Init sets the starting picture; after that StartUnlock, UnlockUpdate and StopUnlock forward to
 * the controller, and the update that completes the unlock runs UnlockTargetObject.
 */
#include "ui/unlocker.h"

#include "engine/log.h"
#include "sdk/sound_board.h"

namespace Orvik::Genericsystems {

void Unlocker::OnCreate() {
  _unlockObject = nullptr;
  _unlockComponent = {};
  if (engine::SceneObject* o = unlockControllerObject.Get()) {
    if (IUnlocker* u = o->GetComponent<IUnlocker>()) {
      _unlockObject = u;
      // IUnlocker is not itself a component, so the cast crosses to the component side of the same
      // object to get a handle that can tell when it is destroyed.
      _unlockComponent = dynamic_cast<engine::Component&>(*u).RawHandle();
    }
  }
}

void Unlocker::OnFirstFrame() {
  if (autoInit) Init();
}

IUnlocker* Unlocker::Controller() {
  // The raw pointer alone would dangle once the component is gone, so the handle is asked first.
  if (_unlockObject && _unlockComponent.IsAlive()) return _unlockObject;
  if (!_reportedMissing) {
    engine::LogError("unlocker \"", Object().Name(),
                     "\": its controller object carries no live unlock component; nothing happens");
    _reportedMissing = true;
  }
  return nullptr;
}

bool Unlocker::IsUnlocked() {
  IUnlocker* u = Controller();
  return u && u->UnlockStateControl();
}

void Unlocker::Init() {
  IUnlocker* u = Controller();
  if (!u) return;
  const bool unlocked = u->UnlockStateControl();
  // Exactly one of the two is meant to show: this object while locked, the hidden one after.
  Object().SetActive(!unlocked);
  if (engine::SceneObject* h = hidingObject.Get()) h->SetActive(unlocked);
  UpdateText();
}

void Unlocker::UpdateText() {
  if (engine::ui::Label* label = unlockerText.Get()) {
    if (IUnlocker* u = Controller()) label->SetText(u->GetUnlockerText());
  }
}

void Unlocker::StartUnlock() {
  IUnlocker* u = Controller();
  if (!u || u->UnlockStateControl()) return;
  u->OnUnlockingStart();
  OnUnlockStart.Invoke();
}

void Unlocker::UnlockUpdate() {
  IUnlocker* u = Controller();
  if (!u || u->UnlockStateControl()) return;
  u->UnlockUpdate();
  // The state was locked on entry, so being unlocked here means this very step did it; later
  // updates return above. That is how the unlock effects run once.
  if (IsUnlocked()) UnlockTargetObject();
}

void Unlocker::UnlockTargetObject() {
  // The objects are switched before the controller and the listeners are told, so both find the
  // new state in place.
  if (engine::SceneObject* h = hidingObject.Get()) h->SetActive(true);
  Object().SetActive(false);
  if (IUnlocker* u = Controller()) u->OnUnlock();
  sdk::SoundBoard::Play(sdk::SoundEffect::AreaOpen);
  OnUnlock.Invoke();
}

void Unlocker::StopUnlock() {
  if (IUnlocker* u = Controller()) u->OnUnlockingEnd();
  OnUnlockStop.Invoke();
}

}  // namespace Orvik::Genericsystems

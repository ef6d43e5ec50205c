#pragma once
// What an Unlocker presents: a component that knows whether its thing is unlocked and advances
// the unlocking.
#include <string>

namespace Orvik::Genericsystems {

class IUnlocker {
 public:
  virtual ~IUnlocker() = default;
  /// True when the thing is unlocked.
  virtual bool UnlockStateControl() = 0;
  virtual std::string GetUnlockerText() = 0;
  virtual void OnUnlockingStart() = 0;
  virtual void OnUnlockingEnd() = 0;
  virtual void UnlockUpdate() = 0;
  virtual void OnUnlock() = 0;
};

}  // namespace Orvik::Genericsystems

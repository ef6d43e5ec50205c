#pragma once
// An on/off switch: a click flips it.
#include "engine/graphics/color.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/control.h"

namespace engine::ui {

class Switch : public Control {
 public:
  Switch() = default;
  explicit Switch(bool on) : isOn(on) {}

  bool isOn = false;
  Callbacks<bool> onValueChanged;
  Color onColor{0.30f, 0.78f, 0.45f, 1};
  Color offColor{0.35f, 0.37f, 0.42f, 1};
  Color knobColor{0.96f, 0.96f, 0.96f, 1};

  bool IsOn() const { return isOn; }
  /// Sets the state; the callbacks run only when it changes and `notify` is set.
  void SetIsOn(bool on, bool notify = true) {
    if (on == isOn) return;
    isOn = on;
    if (notify) onValueChanged.Invoke(isOn);
  }
  void Activate(int) override { SetIsOn(!isOn); }
};

}  // namespace engine::ui

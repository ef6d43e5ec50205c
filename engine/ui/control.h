#pragma once
// An element that acts on a click: button, switch, drop-down, text field. A click reaches the
// nearest control at or above the element under the pointer, and only while the control is
// interactable, enabled, active and not under a hidden or non-interactable group.
#include "engine/ui/element.h"

namespace engine::ui {

class Control : public Element {
 public:
  bool interactable = true;

  bool IsControl() const override { return true; }
  bool GetInteractable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }

  /// What a click does; `option` is the drop-down entry clicked, or -1.
  virtual void Activate(int option) = 0;
};

}  // namespace engine::ui

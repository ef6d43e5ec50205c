#pragma once
// The base of every visible interface piece. `pointerTarget` decides whether the piece catches
// the pointer (and so blocks what lies behind it and counts as "pointer over the interface").
#include "engine/component.h"

namespace engine::ui {

class Element : public Component {
 public:
  bool pointerTarget = true;
  /// Buttons, switches, drop-downs and text fields: they act on a click.
  virtual bool IsControl() const { return false; }
};

}  // namespace engine::ui

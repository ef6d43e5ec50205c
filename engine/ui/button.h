#pragma once
// Runs its callbacks when clicked. Its look is the panel or image on the same object (and the
// objects under it), tinted while pressed and while not interactable.
#include "engine/graphics/color.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/control.h"

namespace engine::ui {

class Button : public Control {
 public:
  Callbacks<> onClick;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

  /// Runs the callbacks, as a click does; it checks nothing (ClickByName checks visibility first).
  void Press() { onClick.Invoke(); }
  void Activate(int) override { Press(); }
};

}  // namespace engine::ui

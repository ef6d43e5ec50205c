#pragma once
// The debug panel's window-size changer: two whole numbers typed for the width and the height,
// and a switch for full screen. The size is at least 800 x 600 and at most the display's.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/result.h"

namespace engine::ui {
class Label;
class Switch;
class TextField;
}  // namespace engine::ui

class ScreenChanger : public engine::Component {
 public:
  static constexpr int kMinWidth = 800;
  static constexpr int kMinHeight = 600;

  engine::Handle<engine::ui::TextField> width, height;
  engine::Handle<engine::ui::Switch> toggle;
  /// Where the outcome is told (a size set, or why nothing changed).
  engine::Handle<engine::ui::Label> message;

  /// Shows "800" and "600".
  void OnFirstFrame() override;
  /// Sets the window to the typed size (raised to the least, capped at the display), full screen
  /// when the switch is on. Text that is not a whole number, or a run without a window, changes
  /// nothing; the message says why.
  engine::Status ChangeResolution();

 private:
  void Tell(const std::string& text) const;
};

#pragma once
// A drop-down list: a box showing the chosen entry; a click opens the list under it, a click on
// an entry chooses it, a click anywhere else closes the list.
#include <string>
#include <vector>

#include "engine/graphics/color.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/control.h"
#include "engine/ui/screen_rect.h"

namespace engine::ui {

class DropDown : public Control {
 public:
  std::vector<std::string> options;
  int value = 0;
  Callbacks<int> onValueChanged;
  float fontSize = 32;
  Color boxColor{0.20f, 0.22f, 0.28f, 1};
  Color listColor{0.16f, 0.17f, 0.22f, 0.98f};
  Color highlightColor{0.30f, 0.45f, 0.75f, 1};
  Color textColor = colors::White;

  int GetValue() const { return value; }
  /// Chooses an entry (clamped to the list); the callbacks run only when it changes and `notify` is set.
  void SetValue(int index, bool notify = true);
  bool IsOpen() const { return open_; }
  void Open() { open_ = !options.empty(); }
  void Close() { open_ = false; }
  /// The text of the chosen entry, or "" for an empty list.
  std::string SelectedText() const;

  /// Where entry `index` of the open list lies, given the box's rectangle: one box height per entry, below it.
  static ScreenRect OptionRect(const ScreenRect& box, int index) {
    return {box.x, box.y + box.height * static_cast<float>(index + 1), box.width, box.height};
  }

  void Activate(int option) override;
  void OnDisable() override { Close(); }

 private:
  bool open_ = false;
};

}  // namespace engine::ui

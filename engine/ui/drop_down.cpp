/*
 * Keeps the chosen index within the options and turns a click into choosing, opening or closing.
 */
#include "engine/ui/drop_down.h"

#include <algorithm>

namespace engine::ui {

void DropDown::SetValue(int index, bool notify) {
  // An empty list needs its own branch because std::clamp requires low <= high; with three
  // options, 99 becomes 2.
  const int clamped = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  if (clamped == value) return;
  value = clamped;
  if (notify) onValueChanged.Invoke(value);
}

std::string DropDown::SelectedText() const {
  return value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)]
                                                                : std::string();
}

void DropDown::Activate(int option) {
  if (option >= 0) {
    SetValue(option);
    Close();
  } else if (open_) {
    Close();
  } else {
    Open();
  }
}

}  // namespace engine::ui

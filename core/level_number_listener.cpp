#include "core/level_number_listener.h"

#include <string>

#include "engine/ui/label.h"

namespace Orvik::Helper {

void LevelNumberListener::UpdateText() {
  engine::ui::Label* label = _text.Get();
  if (!label || !levelNumber) return;
  // In 64 bits: the last level would wrap to a negative number in 32.
  label->SetText(std::to_string(static_cast<std::int64_t>(levelNumber->Value()) + 1));
}

}  // namespace Orvik::Helper

#pragma once
// Shows a level counted from 0 as the player counts it, from 1. It writes only when asked:
// wire UpdateText to a listener on the level.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine::ui {
class Label;
}

namespace Orvik::Helper {

class LevelNumberListener : public engine::Component {
 public:
  Orvik::Cref::CrefINT* levelNumber = nullptr;
  engine::Handle<engine::ui::Label> _text;

  /// The label reads the level plus one.
  void UpdateText();
};

}  // namespace Orvik::Helper

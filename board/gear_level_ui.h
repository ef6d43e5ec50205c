#pragma once
// The level label of a gear, shown on complete gears.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine::ui {
class Label;
}

class GearLevelUI : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> root;
  engine::Handle<engine::ui::Label> leveltext;

  /// Shows or hides the label with this text, lying flat over the gear.
  void Init(const std::string& LevelText, bool isFulled);
};

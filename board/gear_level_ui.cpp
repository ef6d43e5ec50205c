/*
 * Sets a gear label's text, visibility and rotation; root and text are checked apart, so one may
 * be missing without the other.
 */
#include "board/gear_level_ui.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object.h"
#include "engine/ui/label.h"

void GearLevelUI::Init(const std::string& LevelText, bool isFulled) {
  engine::SceneObject* label = root.Get();
  if (label) label->SetActive(isFulled);
  if (engine::ui::Label* text = leveltext.Get()) text->SetText(LevelText);
  if (label) label->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
}

#include "ui/ui_unlock_popup.h"

#include <string>

#include "engine/scene.h"
#include "engine/ui/group.h"
#include "engine/ui/label.h"
#include "parts/gear_progress_handler.h"
#include "ui/group_fade.h"
#include "ui/part_icon.h"

bool UI_UnlockPopup::IsOpen() const {
  const engine::SceneObject* node = root.Get();
  return node && node->ActiveSelf();
}

void UI_UnlockPopup::Reveal() {
  engine::SceneObject* node = root.Get();
  if (!node) return;
  node->SetActive(true);
  UpdateVisuals();
  if (engine::ui::Group* g = group.Get()) g->SetOpacity(0);
  Fade(1, kFadeInSeconds, false);
}

void UI_UnlockPopup::UpdateVisuals() {
  std::int32_t current = level ? level->Value() : -1;
  if (!level) {
    if (const GearProgressHandler* progress = GearProgressHandler::instance.Get())
      current = progress->GetGearPartLevel();
  }
  // The part level is the highest one the table brings, so the level just unlocked is the level
  // itself; it shows with the number its gears' badges carry.
  const std::int32_t unlocked = current;
  if (PartIcon* icon = gearIcon.Get()) icon->Show(unlocked);
  if (engine::ui::Label* text = levelText.Get()) text->SetText("Level " + std::to_string(unlocked + 1));
}

void UI_UnlockPopup::OnPressed() { Hide(); }

void UI_UnlockPopup::Hide() { Fade(0, kFadeOutSeconds, true); }

void UI_UnlockPopup::Fade(float to, float seconds, bool closeAfter) {
  fadeTween_ = FadeGroup(GetScene(), group, root, to, seconds, closeAfter, fadeTween_);
}

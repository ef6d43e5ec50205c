/*
 * Sets the offered gear's picture first, then runs the shared opening, so the fade starts on the
 * right content.
 */
#include "ui/ui_merge_pop_up.h"

#include "ui/ui_image_changer.h"

void UI_MergePopUp::Open(std::int32_t gearIndexToGive) {
  if (UI_ImageChanger* changer = imageChanger.Get()) changer->ChangeImage(gearIndexToGive);
  UI_PopUp::Open();
}

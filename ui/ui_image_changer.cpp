/*
 * Shows the picture and number for an index, treating the two separately so that a bad index still
 * updates the number.
 */
#include "ui/ui_image_changer.h"

#include <string>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

void UI_ImageChanger::ChangeImage(std::int32_t selectedImage) {
  // The sign is tested first, as a negative index cast to size_t would become a huge one.
  const bool known = selectedImage >= 0 && static_cast<std::size_t>(selectedImage) < sprites.size();
  if (!known) {
    engine::LogWarning("image changer \"", Object().Name(), "\": no picture for index ", selectedImage, " (",
                       sprites.size(), " pictures); showing the number only");
  }
  if (engine::ui::Image* image = imageToChange.Get()) {
    if (known) ShowSprite(*image, sprites[static_cast<std::size_t>(selectedImage)]);
    // A good index also brings back a picture hidden by an earlier bad one.
    image->SetEnabled(known);
  }
  if (engine::ui::Label* label = text.Get()) label->SetText(std::to_string(selectedImage + 1));
}

#pragma once
// Shows one of several pictures by index, with the index's number (index + 1) beside it: the
// rewarded gear card's offered gear and the merge offer's gear.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "ui/sprite.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

class UI_ImageChanger : public engine::Component {
 public:
  std::vector<Sprite> sprites;
  engine::Handle<engine::ui::Image> imageToChange;
  engine::Handle<engine::ui::Label> text;

  /// Shows sprites[selectedImage] and the number selectedImage + 1. An index without a picture
  /// hides the picture, still shows the number, and is logged.
  void ChangeImage(std::int32_t selectedImage);
};

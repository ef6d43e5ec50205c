#pragma once
// A text that floats away: a label whose text and colour are set once, optionally fading to
// another colour. The spawner moves it and destroys it.
#include <string>

#include "engine/component.h"
#include "engine/graphics/color.h"
#include "engine/handle.h"
#include "engine/ui/label.h"

namespace Orvik::Genericsystems {

class FloatingText : public engine::Component {
 public:
  engine::Handle<engine::ui::Label> text;

  /// Text and colour, then a tween of the colour to targetColor over `duration` seconds.
  void Build(const std::string& txt, engine::Color c, engine::Color targetColor, float duration);
  /// Text and colour only.
  void Build(const std::string& txt, engine::Color c);
  /// Destroys its own scene object.
  void DestroyText();
};

}  // namespace Orvik::Genericsystems

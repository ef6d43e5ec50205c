#pragma once
// A text that rises over the board and fades: a paying gear's money, or a short red notice
// ("Not Enough money!"). It stands in the world as a world-space interface root, so it sits
// over the gear it belongs to and shrinks with distance like the board does.
#include <glm/vec3.hpp>
#include <string>

#include "engine/component.h"
#include "engine/graphics/color.h"
#include "engine/handle.h"

namespace engine {
class Scene;
namespace ui {
class Label;
}
}  // namespace engine

class UI_FloatingText : public engine::Component {
 public:
  /// The colour of money texts; notices are opaque red.
  static constexpr engine::Color kMoneyColor{1.0f, 0.86f, 0.36f, 1.0f};
  static constexpr engine::Color kNoticeColor{1.0f, 0.0f, 0.0f, 1.0f};

  engine::Handle<engine::ui::Label> text;

  /// "$" and ToMoneyString2(money), then the rise, pop-in and fade (see the .cpp).
  void BuilThis(float money, float ymove, float ymoveduration, float fadedur, float fadedelay);
  /// The notice in opaque red, with the same animation; an empty text shows nothing.
  void BuilThis(const std::string& stringinput, float ymove, float ymoveduration, float fadedur, float fadedelay);

  /// The money text of a float amount: up to two decimals below 1,000 ("12.5"), then K, M or B
  /// ("1 K", "1.5 M"), divided in single precision.
  static std::string ToMoneyString2(float val);

  /// A new floating text at a world position, not yet built (the template every caller uses).
  static UI_FloatingText& Create(engine::Scene& scene, glm::vec3 at);

 private:
  void Animate(float ymove, float ymoveduration, float fadedur, float fadedelay);
};

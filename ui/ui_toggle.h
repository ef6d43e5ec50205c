#pragma once
// Fades the whole display in and out (the debug panel hides it for clean screenshots): hidden, it
// takes no touches and lets them through to what lies behind.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"

namespace engine::ui {
class Group;
}

class UIToggle : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  static engine::Handle<UIToggle> instance;
  engine::Handle<engine::ui::Group> group;
  /// The display's other standing layers (the money strip, the cards), faded with `group`.
  std::vector<engine::Handle<engine::ui::Group>> alsoFaded;

  void OnFirstFrame() override;
  void OnDestroy() override;
  void OpenUI();
  void CloseUI();
  /// At once, without the fade.
  void SetShown(bool open);

 private:
  void Fade(bool open);
  void Apply(bool open);
  void SetOpacity(float opacity);

  engine::TweenHandle fade_;
  float opacity_ = 1;
};

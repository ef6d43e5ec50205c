#pragma once
// Fades the whole display in and out (the debug panel hides it for clean screenshots): hidden, it
// takes no touches and lets them through to what lies behind.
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

  void OnFirstFrame() override;
  void OnDestroy() override;
  void OpenUI();
  void CloseUI();

 private:
  void Fade(bool open);

  engine::TweenHandle fade_;
};

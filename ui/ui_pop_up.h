#pragma once
// A pop-up that offers a rewarded ad: it fades in, and its no-thanks button shows only a while
// after the latest opening, so the offer is seen before it can be waved away. What get and
// no-thanks do besides closing is stored in it by whoever opens it.
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"

namespace engine::ui {
class Button;
class Group;
}  // namespace engine::ui

class UI_PopUp : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kNoThanksDelaySeconds = 2.5f;
  static constexpr const char* kEnableNoThanksCall = "EnableNoThanksButton";

  /// The group that fades the pop-up; its object is the pop-up that opens and closes.
  engine::Handle<engine::ui::Group> root;
  engine::Handle<engine::ui::Button> noThanksButton;
  /// The reward button that answers with get (the bot and tests press it by this).
  engine::Handle<engine::ui::Button> getButton;
  std::function<void()> OnPressedGet;
  std::function<void()> OnPressedNoThanks;

  virtual ~UI_PopUp() = default;

  /// Shows the pop-up fading in from nothing; no-thanks shows kNoThanksDelaySeconds later.
  void Open();
  void EnableNoThanksButton();
  /// Hides it at once.
  void Close();
  bool IsOpen() const;
  void SetOnPressedGet(std::function<void()> action) { OnPressedGet = std::move(action); }
  void SetOnPressedNoThanks(std::function<void()> action) { OnPressedNoThanks = std::move(action); }
  void PressedGet();
  void PressedNoThanks();

 private:
  engine::TweenHandle fade_;
};

#pragma once
// The timed boosts' buttons, parallel to the timed offers: hidden until their offer is answered,
// then shown for the rest of the run, each shining every kShineSeconds.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

class UI_StaticButton;

class UI_StaticButtonsController : public engine::Component {
 public:
  static constexpr float kShineIntervalSeconds = 5.0f;

  std::vector<engine::Handle<UI_StaticButton>> buttons;
  /// The buttons of the live controller, which the offers' answers show.
  static std::vector<engine::Handle<UI_StaticButton>> staticButtons;
  static engine::Handle<UI_StaticButtonsController> instance;
  float timer = 0;

  /// Publishes the buttons and hides them.
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  /// The answer to offer `index` taken with get: shows its button. The countdown is the boost's
  /// own and starts with its grant, not here (an ad closed early or failed grants nothing).
  static std::function<void()> OpenButtonWithTimerAction(std::int32_t index);
  /// The answer to offer `index` taken with no-thanks: shows its button.
  static std::function<void()> OpenButtonAction(std::int32_t index);
};

/*
 * Shares one controller's buttons through static state, so that an offer's answer can show its
 * button without knowing the controller. The first frame fills that state and hides the buttons,
 * the actions read it when they are called, and destruction empties it. Meanwhile each frame feeds
 * the timer that sets off the shines.
 */
#include "ui/ui_static_buttons_controller.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "ui/ui_static_button.h"

std::vector<engine::Handle<UI_StaticButton>> UI_StaticButtonsController::staticButtons;
engine::Handle<UI_StaticButtonsController> UI_StaticButtonsController::instance;

void UI_StaticButtonsController::OnFirstFrame() {
  staticButtons = buttons;
  instance = engine::Handle<UI_StaticButtonsController>(this);
  for (const auto& h : buttons) {
    if (UI_StaticButton* b = h.Get()) b->Object().SetActive(false);
  }
}

void UI_StaticButtonsController::OnDestroy() {
  // If another controller has published itself since, the shared state is that one's and must
  // stay.
  if (instance.Get() != this) return;
  instance = {};
  staticButtons.clear();
}

void UI_StaticButtonsController::OnFrame() {
  timer += Time().deltaTime;
  // The timer restarts from zero, so the overshoot is dropped: 5.01 s starts the next wait at 0,
  // not 0.01.
  if (timer <= kShineIntervalSeconds) return;
  timer = 0;
  for (const auto& h : buttons) {
    if (UI_StaticButton* b = h.Get()) b->RiseAndShine();
  }
}

std::function<void()> UI_StaticButtonsController::OpenButtonWithTimerAction(std::int32_t index) {
  return OpenButtonAction(index);
}

std::function<void()> UI_StaticButtonsController::OpenButtonAction(std::int32_t index) {
  // Only the index is captured; the button is looked up at the call, so the action follows
  // whichever controller is live then.
  return [index] {
    const bool known = index >= 0 && static_cast<std::size_t>(index) < staticButtons.size();
    UI_StaticButton* button = known ? staticButtons[static_cast<std::size_t>(index)].Get() : nullptr;
    if (!button) {
      engine::LogError("offers: no boost button ", index, " on the screen (", staticButtons.size(),
                       " known); the answered offer shows none");
      return;
    }
    button->Object().SetActive(true);
  };
}

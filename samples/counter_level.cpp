/*
 * Each frame turns key and pointer presses into changes of shared values and events. OnFrame
 * handles the camera and the leaderboard itself and passes a pointer press to CountPress, which
 * adds score and perhaps money and raises the win event on the fifth press. A value or event
 * pointer left null is skipped, so a partly wired level still runs.
 */
#include "samples/counter_level.h"

#include <limits>

#include "engine/graphics/main_camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Samples {

namespace {

// Held for the whole run and pressed without end, the sums stop at their largest value rather
// than wrap round to a small one.
std::int32_t Added(std::int32_t value, std::int32_t amount) {
  // Comparing with max - amount keeps the test itself from overflowing, provided amount is not
  // negative. A value of max - 100 with amount 300 gives max.
  return value > std::numeric_limits<std::int32_t>::max() - amount ? std::numeric_limits<std::int32_t>::max()
                                                                   : value + amount;
}
std::uint64_t Added(std::uint64_t value, std::uint64_t amount) {
  return value > std::numeric_limits<std::uint64_t>::max() - amount ? std::numeric_limits<std::uint64_t>::max()
                                                                    : value + amount;
}

}  // namespace

void CounterLevel::OnFrame() {
  const engine::Input& input = GetScene().GetInput();
  if (input.KeyPressed('s')) {
    if (engine::Camera* camera = engine::FindMainCamera(GetScene())) {
      engine::SceneObject& eye = camera->Object();
      eye.SetPosition(eye.Position() - eye.Forward());
    } else {
      engine::LogWarning("CounterLevel: S pressed but the scene has no camera to move");
    }
  }
  if (input.PointerPressed()) CountPress();
  if (input.KeyPressed('r') && revealLeadderBoard) revealLeadderBoard->InvokeEvent();
}

void CounterLevel::CountPress() {
  const engine::Input& input = GetScene().GetInput();
  ++counter;
  if (playerInlevelScore) playerInlevelScore->SetValue(Added(playerInlevelScore->Value(), kScorePerPress));
  // The chain picks one modifier at most: Shift and Alt held together add 100, not 10100.
  const std::uint64_t money = input.KeyHeld(engine::keys::LeftShift)  ? kShiftMoney
                              : input.KeyHeld(engine::keys::LeftCtrl) ? kCtrlMoney
                              : input.KeyHeld(engine::keys::LeftAlt)  ? kAltMoney
                                                                      : 0;
  if (money > 0 && playerMoney) playerMoney->SetValue(Added(playerMoney->Value(), money));
  if (counter == kPressesToWin) {
    if (WinGameEvent) WinGameEvent->InvokeEvent();
    // Once disabled, the level gets no more frames, so the win is raised once and S and R stop
    // working too.
    SetEnabled(false);
  }
}

}  // namespace Orvik::Samples

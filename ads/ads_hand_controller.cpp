/*
 * Moves a picture after the pointer and fires its press and release triggers. The animation
 * controller is taken once at creation; the Tab, press and F checks come before the early return,
 * so they work while following is off.
 */
#include "ads/ads_hand_controller.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/scene.h"

namespace OrvikAds {

void AdsHandController::OnCreate() {
  _animator = engine::Handle<engine::AnimationController>(Object().GetComponent<engine::AnimationController>());
}

void AdsHandController::OnFrame() {
  const engine::Input& input = GetScene().GetInput();
  if (input.KeyPressed(engine::keys::Tab) && !Object().Children().empty()) {
    engine::SceneObject* hand = Object().Children().front();
    hand->SetActive(!hand->ActiveSelf());
  }
  if (engine::AnimationController* animator = _animator.Get()) {
    if (input.PointerPressed()) animator->SetTrigger("HStart");
    if (input.PointerReleased()) animator->SetTrigger("HEnd");
  }
  if (input.KeyPressed('f')) Followmouse = !Followmouse;
  // Rewritten on every frame, so a value set from outside does not last; 10 is clamped to a full
  // step below.
  followspeed = input.PointerHeld() ? kHeldSpeed : kFreeSpeed;
  if (!Followmouse) return;
  // Snaps to the pointer while pressed, closes a tenth of the distance per frame otherwise.
  const glm::vec3 from = Object().Position();
  const glm::vec2 to = input.PointerPosition();
  const float t = std::clamp(followspeed, 0.0f, 1.0f);
  Object().SetPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z});
}

}  // namespace OrvikAds

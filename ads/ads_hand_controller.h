#pragma once
// A debug hand for recording ad videos: a picture that follows the pointer and plays its press
// animation. Tab shows or hides the picture (the first child), F switches the following on or
// off. The object's x and y are screen pixels, like the pointer's.
#include "engine/animation_controller.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace OrvikAds {

class AdsHandController : public engine::Component {
 public:
  static constexpr float kHeldSpeed = 10;
  static constexpr float kFreeSpeed = 0.1f;

  engine::Handle<engine::AnimationController> _animator;
  bool Followmouse = true;
  float followspeed = kHeldSpeed;

  /// Takes the animation controller on this object.
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace OrvikAds

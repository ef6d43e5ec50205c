/*
 * Plays named clips by starting their tweens on the scene's runner and keeping the handles.
 * SetTrigger ends the old clip, then notes where objects stand before moving them, and Stop uses
 * those poses to undo a clip cut short. Whether a clip is playing is asked of the runner, so one
 * that runs out needs no callback here.
 */
#include "engine/animation_controller.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

namespace engine {
namespace {

bool MovesTransform(TweenProperty property) {
  return property != TweenProperty::Float && property != TweenProperty::Vector4;
}

}  // namespace

void AnimationController::AddTrigger(std::string name, TweenClip clip) {
  for (Clip& c : clips_) {
    if (c.name == name) {
      c.clip = std::move(clip);
      return;
    }
  }
  clips_.push_back({std::move(name), std::move(clip)});
}

bool AnimationController::HasTrigger(std::string_view name) const {
  return std::any_of(clips_.begin(), clips_.end(), [name](const Clip& c) { return c.name == name; });
}

bool AnimationController::SetTrigger(std::string_view name) {
  const auto found = std::find_if(clips_.begin(), clips_.end(), [name](const Clip& c) { return c.name == name; });
  if (found == clips_.end()) {
    LogError("animation on ", Object().Name(), ": no trigger \"", name, "\"; the animation carries on");
    return false;
  }
  // Must come before the poses are read below: otherwise an object caught in mid-move would have
  // that place saved as its start.
  Stop();
  TweenRunner& tweens = GetScene().Tweens();
  // Works on a copy, so the object and link filled in here never reach the stored clip.
  for (Tween tween : found->clip.tweens) {
    if (MovesTransform(tween.property)) {
      if (!tween.object) tween.object = Object().Self();
      SceneObject* moved = tween.object.Get();
      // Several tweens may move one object. Its pose is kept once, before the first of them
      // starts.
      const bool known =
          std::any_of(poses_.begin(), poses_.end(), [moved](const Pose& p) { return p.object.Get() == moved; });
      if (moved && !known) {
        poses_.push_back({tween.object, moved->LocalPosition(), moved->LocalRotation(), moved->LocalScale()});
      }
    }
    tween.link = RawHandle();
    if (const TweenHandle h = tweens.Start(std::move(tween))) running_.push_back(h);
  }
  // Taken from the stored clip because name may be a view of playing_, which Stop has just
  // cleared.
  playing_ = found->name;
  return true;
}

void AnimationController::Stop() {
  if (IsPlaying()) {
    TweenRunner& tweens = GetScene().Tweens();
    for (const TweenHandle h : running_) tweens.Kill(h);
    for (const Pose& p : poses_) {
      if (SceneObject* o = p.object.Get()) {
        o->SetLocalPosition(p.position);
        o->SetLocalRotation(p.rotation);
        o->SetLocalScale(p.scale);
      }
    }
  }
  running_.clear();
  poses_.clear();
  playing_.clear();
}

bool AnimationController::IsPlaying() const {
  const TweenRunner& tweens = GetScene().Tweens();
  return std::any_of(running_.begin(), running_.end(), [&tweens](TweenHandle h) { return tweens.IsActive(h); });
}

std::string_view AnimationController::Playing() const { return IsPlaying() ? std::string_view(playing_) : ""; }

void AnimationController::OnDestroy() {
  // The link ends the tweens with the controller; nothing is put back on an object going away.
  running_.clear();
  poses_.clear();
  playing_.clear();
}

}  // namespace engine

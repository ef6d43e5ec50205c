/*
 * Sweeps a shine across a boost button when it may be pressed, and cuts the shine to the button's
 * area by resizing its first child. RiseAndShine only starts the tween; the cut is redone after
 * each frame from wherever the shine then is. The start position is read once on the first frame,
 * and each finished sweep returns there.
 */
#include "ui/ui_static_button.h"

#include <algorithm>

#include "ads/rewards_handler.h"
#include "engine/clock.h"
#include "engine/easing.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tween_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/node.h"

void UI_StaticButton::OnFirstFrame() {
  // Must be read before any sweep moves the shine, or later sweeps would return to a point along
  // the way.
  if (engine::SceneObject* shine = shinyImage.Get()) startpos = shine->LocalPosition();
  ClipShine();
}

void UI_StaticButton::OnAfterFrame() { ClipShine(); }

bool UI_StaticButton::CountingDown() const {
  if (const engine::SceneObject* image = buttonTimerImage.Get(); image && image->ActiveSelf()) return true;
  // The image follows the boost from the reward button's own frame; a grant earlier this frame counts already.
  const std::optional<double> end = OrvikAds::RewardsHandler::BoostEndTime(rewardAdType);
  // An end time equal to the present no longer counts as running.
  return end && *end > Time().time;
}

bool UI_StaticButton::Shining() const { return GetScene().Tweens().IsActive(shine_); }

void UI_StaticButton::RiseAndShine() {
  const engine::ui::Button* b = button.Get();
  engine::SceneObject* shine = shinyImage.Get();
  // No shine on a button that is disabled, hidden or already counting down, as it would invite a
  // useless tap.
  if (!b || !shine || !b->GetInteractable() || !Object().ActiveInHierarchy() || CountingDown()) return;
  engine::TweenRunner& tweens = GetScene().Tweens();
  // Only one sweep may move the shine at a time.
  tweens.Kill(shine_);
  shine_ = tweens.TweenLocalPosition(*shine, kShineEnd, kShineSeconds)
               .Ease(engine::Easing::InQuad)
               .Then([self = engine::Handle<UI_StaticButton>(this)] {
                 UI_StaticButton* s = self.Get();
                 // The button or its shine may be gone when the sweep ends, so both are looked up
                 // again.
                 engine::SceneObject* o = s ? s->shinyImage.Get() : nullptr;
                 if (o) o->SetLocalPosition(s->startpos);
               });
}

// The interface draws no masks: the band is sized to the part of the shine inside the button.
void UI_StaticButton::ClipShine() {
  engine::SceneObject* shine = shinyImage.Get();
  const engine::ui::Node* own = Object().GetComponent<engine::ui::Node>();
  const engine::ui::Node* shineNode = shine ? shine->GetComponent<engine::ui::Node>() : nullptr;
  if (!own || !shineNode || shine->Children().empty()) return;
  engine::SceneObject& band = *shine->Children().front();
  engine::ui::Node* bandNode = band.GetComponent<engine::ui::Node>();
  if (!bandNode) return;
  // The button's own area with its corner at zero; the shine is placed in the same space, so the
  // two can be intersected directly.
  const engine::ui::ScreenRect area{0, 0, own->size.x, own->size.y};
  const glm::vec3 at = shine->LocalPosition();
  const engine::ui::ScreenRect r = shineNode->Place(area, {at.x, at.y});
  // For a button of 200 by 80 and a shine 60 wide at x = -30, the overlap runs from x0 = 0 to x1 =
  // 30.
  const float x0 = std::max(r.x, area.x), x1 = std::min(r.x + r.width, area.x + area.width);
  const float y0 = std::max(r.y, area.y), y1 = std::min(r.y + r.height, area.y + area.height);
  const bool inside = x1 > x0 && y1 > y0;
  if (band.ActiveSelf() != inside) band.SetActive(inside);
  // With no overlap the band is hidden and its size left alone, since the differences could be
  // negative.
  if (!inside) return;
  bandNode->anchorMin = bandNode->anchorMax = {0, 0};
  bandNode->pivot = {0, 0};
  bandNode->size = {x1 - x0, y1 - y0};
  // The band is a child of the shine, so the overlap's corner is taken relative to the shine: 0 -
  // (-30) = 30 in the example above.
  band.SetLocalPosition({x0 - r.x, y0 - r.y, 0});
}

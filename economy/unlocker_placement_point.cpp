/*
 * Brings an area to its saved state at start-up and carries it from locked to open during play,
 * with the tweens and sounds that go with it. A tap either buys the area or leaves its opening
 * with the handler as the pending reward. Both ways meet in BuyAndCloseUnlocker, which frees the
 * points, clears the flag and has the handler save it. Callbacks that run later hold handles and
 * not pointers, because the object may be gone by then.
 */
#include "economy/unlocker_placement_point.h"

#include "ads/ad_requests.h"
#include "board/multiplier_gear.h"
#include "board/placement_point.h"
#include "board/player_controller.h"
#include "economy/money_component.h"
#include "economy/unlocker_handler.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/label.h"
#include "sdk/sound_board.h"
#include "ui/extends.h"
#include "ui/ui_floating_text.h"

namespace {

// Added to the area's position, so the notice starts one unit higher on the y axis.
constexpr glm::vec3 kNoticeLift{0, 1.0f, 0};

void SetActive(const engine::Handle<engine::SceneObject>& h, bool active) {
  if (engine::SceneObject* o = h.Get()) o->SetActive(active);
}

void SetPlaceable(const std::vector<engine::Handle<PlacementPoint>>& points, bool placeable) {
  for (const auto& h : points) {
    if (PlacementPoint* p = h.Get()) p->SetPlaceable(placeable);
  }
}

}  // namespace

void UnlockerPlacementPoint::Init(bool unlockable) {
  isUnlockable = unlockable;
  if (isUnlockable) {
    // Both pictures go off first, so whichever one the authored scene left on, just the fitting
    // one shows afterwards.
    SetActive(freeImage, false);
    SetActive(priceImage, false);
    if (isAdvertable) {
      SetActive(freeImage, true);
    } else {
      SetActive(priceImage, true);
      if (engine::ui::Label* label = priceText.Get())
        label->SetText(Orvik::Genericsystems::Extends::ToMoneyString(openPrice));
    }
    SetPlaceable(hidingPlacementPoint, false);
  } else {
    CloseUnlocker(true);
  }
  if (MultiplierGear* m = multiplierGear.Get()) m->Init();
}

void UnlockerPlacementPoint::UnlockMe() {
  // An open area has no collider; a late tap or reward for it changes nothing.
  if (!isUnlockable) return;
  if (!isAdvertable) {
    BuyUnlocker();
    return;
  }
  UnlockerHandler* handler = UnlockerHandler::instance.Get();
  if (!handler) {
    engine::LogError("advertised area \"", Object().Name(), "\" tapped without an unlocker handler; nothing offered");
    return;
  }
  // The callback is stored before the pop-up opens, so a reward reported straight away would
  // already find it. If the area is destroyed while the ad runs, the handle gives null and the
  // reward does nothing.
  handler->SubscribeOnRewardTaken([self = engine::Handle<UnlockerPlacementPoint>(this)] {
    if (UnlockerPlacementPoint* u = self.Get()) u->RewardedUnlocker();
  });
  OrvikAds::AdRequests::Current().OpenGearAreaPopUp();
}

void UnlockerPlacementPoint::BuyUnlocker() {
  const PlayerController* player = PlayerController::instance.Get();
  MoneyComponent* money = player ? player->GetMoneyComp() : nullptr;
  if (!money) {
    engine::LogError("area \"", Object().Name(), "\" tapped before the player's money is wired; nothing bought");
    return;
  }
  if (money->GetCurrentMoney() < openPrice) {
    CantPressAnim();
    sdk::SoundBoard::Play(sdk::SoundEffect::Refused);
    // Repeated taps would otherwise pile up notices; the handle is empty if the last one is
    // already gone.
    if (UI_FloatingText* old = temptext.Get()) GetScene().Destroy(old->Object());
    UI_FloatingText& notice = UI_FloatingText::Create(GetScene(), Object().Position() + kNoticeLift);
    temptext = engine::Handle<UI_FloatingText>(&notice);
    notice.BuilThis(kNotEnoughMoney, 2, 1, 0.5f, 1);
    return;
  }
  // Paying comes first: if the money cannot be taken, the area stays locked and nothing is saved.
  if (!money->DecreaseMoney(static_cast<float>(openPrice))) return;
  BuyAndCloseUnlocker();
  PressAnim();
}

void UnlockerPlacementPoint::RewardedUnlocker() {
  // Checked again because time passes between the tap and the reward, and the area may have opened
  // meanwhile.
  if (!isUnlockable) return;
  BuyAndCloseUnlocker();
  PressAnim();
}

void UnlockerPlacementPoint::BuyAndCloseUnlocker() {
  CloseUnlocker(false);
  // Must come before the handler is called, which copies this flag into the saved list; with the
  // old value the area would be locked again at the next start.
  isUnlockable = false;
  sdk::SoundBoard::Play(sdk::SoundEffect::AreaOpen);
  if (UnlockerHandler* handler = UnlockerHandler::instance.Get()) {
    handler->CloseAndSaveUnlockedPoint(*this, type);
  } else {
    engine::LogError("area \"", Object().Name(), "\" opened without an unlocker handler; the opening is not saved");
  }
}

void UnlockerPlacementPoint::CloseUnlocker(bool isInit) {
  // An area over a multiplier frees no points, even if some are listed.
  if (type == UnlockerType::placementPoint) SetPlaceable(hidingPlacementPoint, true);
  if (engine::SceneObject* body = root.Get()) {
    if (isInit) {
      body->SetActive(false);
    } else {
      engine::SceneObject& blast = GetScene().CreateObject("UnlockBlast");
      blast.SetPosition(body->Position());
      // Works on a copy, so the authored burst keeps its own setting while this one removes its
      // object when done.
      engine::ParticleBurstDef def = unlockBlast;
      def.destroyObjectWhenDone = true;
      blast.AddComponent<engine::ParticleBurst>(def);
      engine::TweenRunner& tweens = GetScene().Tweens();
      // A tween still running on the lid would compete with the shrink over its scale.
      tweens.KillTarget(body->RawHandle());
      tweens.TweenScale(*body, 0.0f, kCloseSeconds).Then([h = body->Self()] {
        if (engine::SceneObject* b = h.Get()) b->SetActive(false);
      });
    }
  }
  // Goes off at once, not after the 0.4 seconds of shrinking, so the closing lid takes no more
  // taps.
  if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

void UnlockerPlacementPoint::PressAnim() {
  engine::SceneObject* badge = priceRoot.Get();
  if (!badge) return;
  engine::TweenRunner& tweens = GetScene().Tweens();
  tweens.KillTarget(badge->RawHandle());
  // Shrinks to 0.9 and back, 0.1 seconds each way; the last step sets the scale to exactly 1.
  tweens.TweenScale(*badge, 0.9f, 0.1f).Then([&tweens, h = badge->Self()] {
    engine::SceneObject* b = h.Get();
    if (!b) return;
    tweens.TweenScale(*b, 1.0f, 0.1f).Then([h] {
      if (engine::SceneObject* b2 = h.Get()) b2->SetLocalScale(glm::vec3(1));
    });
  });
}

// Turns the badge to 20 degrees, over to -20 and back to 0 in 0.1 + 0.2 + 0.1 seconds; the middle
// part covers 40 degrees and so gets twice the time. The swelling to 1.1 runs beside the first
// turn and is undone beside the last.
void UnlockerPlacementPoint::CantPressAnim() {
  engine::SceneObject* badge = priceRoot.Get();
  if (!badge) return;
  engine::TweenRunner& tweens = GetScene().Tweens();
  tweens.KillTarget(badge->RawHandle());
  tweens.TweenScale(*badge, 1.1f, 0.05f);
  const auto ease = engine::Easing::InOutCubic;
  tweens.TweenLocalEuler(*badge, {0, 20, 0}, 0.1f).Ease(ease).Then([&tweens, ease, h = badge->Self()] {
    engine::SceneObject* b = h.Get();
    if (!b) return;
    tweens.TweenLocalEuler(*b, {0, -20, 0}, 0.2f).Ease(ease).Then([&tweens, ease, h] {
      engine::SceneObject* b2 = h.Get();
      if (!b2) return;
      tweens.TweenScale(*b2, 1.0f, 0.05f);
      tweens.TweenLocalEuler(*b2, {0, 0, 0}, 0.1f).Ease(ease).Then([h] {
        if (engine::SceneObject* b3 = h.Get()) b3->SetLocalScale(glm::vec3(1));
      });
    });
  });
}

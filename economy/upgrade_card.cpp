/*
 * Sells one level per press: OnPressed checks the maximum and the balance, debits the money,
 * raises and saves the level, then animates, runs the virtual OnSucces and asks for the ad.
 * BuildUI works the whole look out again from the level, price, route cap and balance; it runs on
 * the first frame, once more after a short delay, after a purchase and at the end of a frame
 * marked dirty. Both share the virtual isCardMaxed, so an override changes what refuses a press as
 * well as what greys the button. A refusal holds canPressAgain false until its animation ends.
 */
#include "economy/upgrade_card.h"

#include <algorithm>

#include "ads/ad_requests.h"
#include "board/player_controller.h"
#include "economy/so_upgrade.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/extends.h"
#include "ui/heptic.h"

namespace {

// Card 0's price rises by this much per level beyond its table, by the level reached.
std::uint64_t StepFor(std::int32_t level) {
  // The step multiplies the full distance past the table, so the price jumps at each bound: with
  // ten prices ending at 500, level 34 costs 500 + 25 * 20 = 1000 and level 35 costs 500 + 26 * 40
  // = 1540.
  if (level < 35) return 20;
  if (level < 60) return 40;
  if (level < 90) return 70;
  if (level < 150) return 100;
  return 150;
}

}  // namespace

void UpgradeCard::OnCreate() {
  if (cardCrefInt) {
    cardCrefInt->LoadValue();
    if (cardCrefInt->Value() < 0) {
      engine::LogWarning("upgrade card ", cardIndex, ": saved level ", cardCrefInt->Value(), " of ", cardCrefInt->Id,
                         " is below 0; it reads as 0");
      // Corrects the value in memory only; the stored one stays negative until the level is next
      // saved.
      cardCrefInt->SetValue(0);
    }
  } else {
    engine::LogError("upgrade card ", cardIndex, " (", cardName, ") has no level value; it stays at level 0");
  }
}

void UpgradeCard::OnFirstFrame() {
  UpdateUpgradeByRank();
  BuildUI();
}

void UpgradeCard::OnAfterFrame() {
  if (!_dirty) return;
  // Cleared before the build, so a mark set while building leads to another build on the next
  // frame.
  _dirty = false;
  BuildUI();
}

void UpgradeCard::UpdateUpgradeByRank() {
  CallLater("BuildUI", kRankUpdateDelay, [this] { BuildUI(); });
}

std::int32_t UpgradeCard::Level() const { return cardCrefInt ? std::max(cardCrefInt->Value(), 0) : 0; }

std::uint64_t UpgradeCard::GetCurrentCost() const {
  if (!data) return 0;
  const std::int32_t v = Level();
  const auto n = static_cast<std::int64_t>(data->costList.size());
  if (v < n) return data->costList[static_cast<std::size_t>(v)];
  if (cardIndex != 0) return 0;
  const std::uint64_t last = data->costList.empty() ? 0 : data->costList.back();
  return last + StepFor(v) * static_cast<std::uint64_t>(v - n + 1);
}

// A cardMaxLevel of 0 means no maximum, and a card without a table has none either.
bool UpgradeCard::isCardMaxed() { return data && data->cardMaxLevel != 0 && Level() >= data->cardMaxLevel; }

void UpgradeCard::SetButtonSprite(const Sprite& sprite) {
  if (engine::ui::Image* image = buttonImage.Get()) ShowSprite(*image, sprite);
}

void UpgradeCard::ShowMaxed(const std::string& text) {
  if (engine::ui::Label* cost = costText.Get()) {
    cost->SetText(text);
    cost->fontSize = kMaxedFontSize;
    cost->minFontSize = kMaxedFontSize;
    cost->autoSize = false;
  }
  SetButtonSprite(cardGreySprite);
  if (engine::ui::Label* level = levelText.Get()) level->SetText(std::to_string(Level()));
}

// Overrides of isCardMaxed set textOnCard as a side effect, so it has to be called before that
// text is read. A route cap is checked first and, where one applies, replaces the card's own
// maximum.
void UpgradeCard::BuildUI() {
  const std::uint64_t cost = GetCurrentCost();
  if (engine::ui::Label* name = nameText.Get()) name->SetText(cardName);
  const std::vector<std::int32_t>* caps = data ? &data->maxLevelPerRoute : nullptr;
  const std::int32_t route = routeUpgrade ? routeUpgrade->Value() : 0;
  const bool routeCapped = caps && route >= 0 && static_cast<std::size_t>(route) < caps->size();
  if (routeCapped && Level() >= (*caps)[static_cast<std::size_t>(route)]) return ShowMaxed("Max");
  // A route outside the list has no cap of its own: the card's own maximum decides, as without a list.
  if (!routeCapped && isCardMaxed()) return ShowMaxed(textOnCard);
  SetButtonSprite(cardSprite);
  if (engine::ui::Label* text = costText.Get())
    text->SetText("$" + Orvik::Genericsystems::Extends::ToMoneyString(cost));
  if (playerMoney && playerMoney->Value() < cost) SetButtonSprite(cardGreySprite);
  if (engine::ui::Label* level = levelText.Get()) level->SetText(std::to_string(Level()));
}

void UpgradeCard::OnPressed() {
  if (!canPressAgain) return;
  const std::uint64_t cost = GetCurrentCost();
  MoneyComponent* money = PlayerController::instance ? PlayerController::instance->GetMoneyComp() : nullptr;
  if (!isCardMaxed() && money && money->CheckMoneyIsSpendable(cost)) {
    // A price of 0 skips the debit. A failed debit returns before the level is touched, so no
    // level is gained without payment.
    if (cost > 0 && !money->DecreaseMoney(static_cast<float>(cost))) {
      CantPressAnim();
      return;
    }
    if (cardCrefInt) {
      cardCrefInt->SetValue(Level() + 1);
      cardCrefInt->SaveValue();
    }
    PressAnim();
    OnSucces();
    OrvikAds::AdRequests::Current().ShowInterstitialInstant();
    // Runs after OnSucces because the card's effect can change what isCardMaxed answers.
    BuildUI();
    return;
  }
  if (!money) engine::LogWarning("upgrade card ", cardIndex, ": no player money in this level; nothing is bought");
  CantPressAnim();
}

void UpgradeCard::OnSucces() { onSucces.Emit(); }

void UpgradeCard::PressAnim() {
  if (engine::ui::Label* level = levelText.Get()) level->SetText(std::to_string(Level()));
  if (data && data->cardMaxLevel != 0 && Level() >= data->cardMaxLevel) {
    if (engine::ui::Label* cost = costText.Get()) cost->SetText("Max");
  }
  engine::TweenRunner& tweens = GetScene().Tweens();
  const engine::Handle<engine::SceneObject> self = Object().Self();
  // The second half looks the object up through its handle, since the card may be destroyed during
  // the first 0.1 s.
  tweens.TweenScale(Object(), 0.9f, 0.1f).Then([&tweens, self] {
    if (engine::SceneObject* o = self.Get()) tweens.TweenScale(*o, 1.0f, 0.1f);
  });
  Orvik::Genericsystems::Heptic::PlayHeptic(sdk::HapticTypes::LightImpact);
}

// Tilts the card to 20, then -20, then 0 degrees over 0.1 + 0.2 + 0.1 = 0.4 s. Presses stay
// ignored until the last tween ends, which is the step that sets canPressAgain again.
void UpgradeCard::CantPressAnim() {
  canPressAgain = false;
  engine::TweenRunner& tweens = GetScene().Tweens();
  engine::SceneObject& card = Object();
  // Ends tweens still running on the card, such as the shrink of a recent press, which would
  // compete for its scale.
  tweens.KillTarget(card.Self().Raw());
  const engine::Handle<engine::SceneObject> self = card.Self();
  const engine::Handle<UpgradeCard> me(this);
  tweens.TweenScale(card, 1.1f, 0.05f);
  tweens.TweenLocalEuler(card, {0, 0, 20}, 0.1f).Ease(engine::Easing::InOutCubic).Then([&tweens, self, me] {
    engine::SceneObject* o = self.Get();
    if (!o) return;
    tweens.TweenLocalEuler(*o, {0, 0, -20}, 0.2f).Ease(engine::Easing::InOutCubic).Then([&tweens, self, me] {
      engine::SceneObject* o2 = self.Get();
      if (!o2) return;
      tweens.TweenScale(*o2, 1.0f, 0.05f);
      tweens.TweenLocalEuler(*o2, {0, 0, 0}, 0.1f).Ease(engine::Easing::InOutCubic).Then([me] {
        if (UpgradeCard* c = me.Get()) c->canPressAgain = true;
      });
    });
  });
}

/*
 * Trades a watched ad for a gear on the board, without touching money or the card's level. A press
 * fixes the offered level in pressedLevel_ and requests the ad; OnSucces uses that level up,
 * placing the gear at once or saving it as pending. OnFrame polls the board, places a pending gear
 * when a point frees and marks the look dirty when free space appears or runs out. Separately, a
 * routine keeps replacing the offer in tempIndex while the card is shown.
 */
#include "economy/upgrade_card_rewarded_add.h"

#include "ads/ad_requests.h"
#include "board/drag_handler.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "ui/extends.h"
#include "ui/ui_image_changer.h"

void UpgradeCardRewardedAdd::OnCreate() {
  UpgradeCard::OnCreate();
  if (!rewardedAddPending) return;
  rewardedAddPending->LoadValue();
  if (rewardedAddPending->Value() < kNoPending) {
    engine::LogWarning("rewarded card: saved waiting gear level ", rewardedAddPending->Value(),
                       " is not a level; no gear waits");
    rewardedAddPending->SetValue(kNoPending);
  }
}

void UpgradeCardRewardedAdd::OnFirstFrame() {
  UpgradeCard::OnFirstFrame();
  ImageChanger();
  offering_ = true;
}

void UpgradeCardRewardedAdd::OnEnable() {
  // Skips an enable that comes before the first frame, as OnFirstFrame starts the first offer
  // itself.
  if (offering_) ImageChanger();
}

PlacementPoint* UpgradeCardRewardedAdd::FirstFreePoint() {
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  return board ? board->FirstFreeNormalPoint() : nullptr;
}

void UpgradeCardRewardedAdd::OnFrame() {
  PlacementPoint* free = FirstFreePoint();
  if (free && HasPending()) {
    const std::int32_t level = rewardedAddPending->Value();
    // Cleared and saved before placing, so one grant can't produce two gears, even if the game
    // stops in between.
    SetPending(kNoPending);
    Place(level, *free);
    // Looked up again because the gear just placed may have taken the last free point.
    free = FirstFreePoint();
  }
  if ((free != nullptr) != hadFreePoint_) MarkDirty();
  hadFreePoint_ = free != nullptr;
}

void UpgradeCardRewardedAdd::RollOffer() {
  // The bound trails the current level by two: level 5 draws from Range(0, 3), while level 2 or
  // lower, or no value, offers 0 without a draw.
  const std::int32_t bound = currentGearPartLevel ? currentGearPartLevel->Value() - 2 : 0;
  tempIndex = bound > 0 ? random.Range(0, bound) : 0;
  ChangeImage(tempIndex);
}

engine::Routine UpgradeCardRewardedAdd::OfferRoutine(engine::Handle<UpgradeCardRewardedAdd> self) {
  // One routine draws every later offer itself: restarting the routine from inside it would stop
  // the routine that is running.
  for (;;) {
    co_await engine::WaitEndOfFrame{};
    co_await engine::WaitSeconds{kOfferSeconds};
    // The card may have been destroyed during the wait, so it is fetched from the handle on each
    // round.
    UpgradeCardRewardedAdd* card = self.Get();
    if (!card) co_return;
    card->RollOffer();
  }
}

void UpgradeCardRewardedAdd::ImageChanger() {
  RollOffer();
  // Stops the earlier routine first; two running together would replace the offer more often than
  // every kOfferSeconds.
  if (imageChangerCor) StopRoutine(imageChangerCor);
  imageChangerCor = StartRoutine(OfferRoutine(engine::Handle<UpgradeCardRewardedAdd>(this)));
}

void UpgradeCardRewardedAdd::ChangeImage(std::int32_t index) {
  if (UI_ImageChanger* changer = imageChanger.Get()) changer->ChangeImage(index);
}

bool UpgradeCardRewardedAdd::isCardMaxed() {
  if (!PlacementPointManager::instance || !FirstFreePoint()) {
    textOnCard = "Max";
    return true;
  }
  textOnCard = "$" + Orvik::Genericsystems::Extends::ToMoneyString(GetCurrentCost());
  return false;
}

void UpgradeCardRewardedAdd::OnPressed() {
  if (!canPressAgain) return;
  if (HasPending() || !FirstFreePoint()) {
    CantPressAnim();
    return;
  }
  PressAnim();
  BuildUI();
  SetButtonSprite(isCardMaxed() ? cardGreySprite : cardSprite);
  // Stored before the request, so a grant finds the level whenever it arrives.
  pressedLevel_ = tempIndex;
  OrvikAds::RewardInfo reward;
  reward.myReward = OrvikAds::RewardInfo::RewardAdTypes::RewardedAdd;
  OrvikAds::AdRequests::Current().ShowRewardedAd(reward, &Object());
}

void UpgradeCardRewardedAdd::OnSucces() {
  // Read before the reset below, because a pressedLevel_ of -1 makes GrantLevel fall back to the
  // current offer.
  const std::int32_t level = GrantLevel();
  pressedLevel_ = -1;
  if (PlacementPoint* point = FirstFreePoint()) {
    Place(level, *point);
    return;
  }
  if (HasPending()) {
    engine::LogError("rewarded card: a gear of level ", rewardedAddPending->Value(),
                     " already waits for a free point; the grant of level ", level, " is dropped");
    return;
  }
  engine::LogInfo("rewarded card: the board is full; the gear of level ", level, " waits for a free point");
  SetPending(level);
  MarkDirty();
}

void UpgradeCardRewardedAdd::SetPending(std::int32_t level) {
  if (!rewardedAddPending) {
    if (level != kNoPending) engine::LogError("rewarded card: no value keeps a waiting gear; the gear is lost");
    return;
  }
  rewardedAddPending->SetValue(level);
  // Saved at once, both when a gear starts to wait and when it stops, so a restart sees the same
  // state.
  rewardedAddPending->SaveValue();
}

bool UpgradeCardRewardedAdd::Place(std::int32_t level, PlacementPoint& point) {
  GearManager* gears = GearManager::instance.Get();
  Gear* gear = gears ? gears->SpawnGearWithFullParts(&point.Object(), level, false) : nullptr;
  // Leaves before the point is occupied, so a failed spawn doesn't block a free point.
  if (!gear) {
    engine::LogError("rewarded card: no gear of level ", level, " could be made; the grant is lost");
    return false;
  }
  point.Occupy(*gear, true);
  gear->MoveToPlacementPoint();
  // Starts from nothing so that the tween below makes the gear grow to full size in 0.25 s.
  gear->Object().SetLocalScale(glm::vec3(0));
  GetScene().Tweens().TweenScale(gear->Object(), 1.0f, 0.25f).Link(gear->RawHandle());
  if (DragHandler* drag = DragHandler::instance.Get()) drag->SpawnConfetti(gear->Object().Position());
  return true;
}

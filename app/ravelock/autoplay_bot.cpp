#include "app/ravelock/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "ads/orvik_ads_handler.h"
#include "ads/reward_ads_button.h"
#include "ads/rewards_handler.h"
#include "board/board_builder.h"
#include "board/gear.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/thrash_bin.h"
#include "core/cref_fallback.h"
#include "core/cref_value.h"
#include "core/game_manager.h"
#include "core/scene_index.h"
#include "economy/income_calculator.h"
#include "economy/money_values.h"
#include "economy/unlocker_handler.h"
#include "economy/unlocker_placement_point.h"
#include "economy/upgrade_card.h"
#include "economy/upgrade_card_add.h"
#include "economy/upgrade_card_rewarded_add.h"
#include "economy/upgrade_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_list.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_hit.h"
#include "parts/gear_part.h"
#include "parts/gear_part_manager.h"
#include "sdk/mediation_sdk.h"
#include "sdk/store_review_dialog.h"
#include "sdk/test_ad_view.h"
#include "services/ads_manager.h"
#include "services/consent_dialog.h"
#include "services/cp_button.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/ui_tutorial_touch_indicator.h"
#include "ui/hud_builder.h"
#include "ui/tap_to_start.h"
#include "ui/ui_pop_up.h"
#include "ui/ui_sell_all.h"
#include "ui/ui_unlock_popup.h"

namespace {

constexpr int kHoldFrames = 12;  // 0.2 s at 60 fps: longer than the 0.125 s a lift needs
constexpr int kDragSteps = 10;
constexpr int kSettleFrames = 75;        // lets the sorting pass and its flights finish
constexpr float kGearAbovePointer = 25;  // a dragged gear rides this many pixels above the finger
constexpr int kFreePointsBeforeTrash = 2;
constexpr double kAreaNearSeconds = 180;  // income saved for an area this close rather than spent
constexpr const char* kBot = "autoplay bot";
constexpr float kSameWay = 0.9f;  // cos of about 25 degrees; the main gear's parts stand 60 apart

std::vector<std::int32_t> Levels(const Gear& gear) {
  std::vector<std::int32_t> out;
  for (const auto& h : gear.GetGearPartsOnThis()) {
    if (const GearPart* part = h.Get()) out.push_back(part->GetLevel());
  }
  return out;
}

int FirstLevel(const Gear& gear) {
  std::vector<std::int32_t> levels = Levels(gear);
  return levels.empty() ? -1 : levels.front();
}

Orvik::Cref::CrefBrain* Brain() {
  Orvik::Core::GameManager* game = Orvik::Core::GameManager::instance.Get();
  return game ? game->_crefBrain : nullptr;
}

UpgradeCard* Card(int index) {
  UpgradeManager* panel = UpgradeManager::instance.Get();
  UpgradeCard* card = panel ? panel->GetCard(index) : nullptr;
  const engine::ui::Image* button = card ? card->buttonImage.Get() : nullptr;
  return button && button->Object().ActiveInHierarchy() ? card : nullptr;
}

std::uint64_t Money(const UpgradeCard& card) { return card.playerMoney ? card.playerMoney->Value() : 0; }

}  // namespace

AutoplayBot::AutoplayBot(engine::Scene& scene, std::uint64_t seed)
    : scene_(scene),
      random_(seed),
      adRandom_(seed * 0x2545f4914f6cdd1dull + 0xad),
      answerRandom_(seed * 0xbf58476d1ce4e5b9ull + 0x0ff),
      consentSeed_(seed * 0x9e3779b97f4a7c15ull + 0x5eed),
      awayRandom_(seed * 0x94d049bb133111ebull + 0xa3a7),
      promoRandom_(seed * 0xbf58476d1ce4e5b9ull + 0x7e) {}

AutoplayBot::~AutoplayBot() {
  // The values outlive the bot: leave no subscriber behind.
  if (loss_) loss_->RemoveEvent(Orvik::Cref::CrefSubscriber::Make(this, 0, nullptr));
}

void AutoplayBot::WatchLoss() {
  if (loss_) return;
  Orvik::Cref::CrefBrain* brain = Brain();
  // Without a game there is nothing to watch yet: try again next frame.
  loss_ = brain ? Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefEvent>(brain, BoardValues::kLoseEvent, kBot) : nullptr;
  if (loss_) loss_->AddEvent(Orvik::Cref::CrefSubscriber::Make(this, 0, [this] { lost_ = true; }));
}

glm::vec2 AutoplayBot::ScreenOf(const PlacementPoint& point) const {
  const engine::Camera* cam = Orvik::Core::GameManager::Cam.Get();
  if (!cam) return {0, 0};
  return glm::vec2(cam->WorldToScreenPoint(point.Object().Position()));
}

void AutoplayBot::Drag(glm::vec2 from, glm::vec2 to) {
  const glm::vec2 target = to + glm::vec2(0, kGearAbovePointer);
  steps_.push_back({0, StepKind::Down, from});
  steps_.push_back({kHoldFrames, StepKind::Move, from});
  for (int i = 1; i <= kDragSteps; ++i) {
    const float t = static_cast<float>(i) / kDragSteps;
    steps_.push_back({1, StepKind::Move, from + (target - from) * t});
  }
  steps_.push_back({8, StepKind::Up, target});
  settleFrames_ = kSettleFrames;
}

void AutoplayBot::Tap(glm::vec2 at) {
  steps_.push_back({0, StepKind::Down, at});
  steps_.push_back({1, StepKind::Up, at});
}

namespace {

// The parts the main gear shows: its own, active, still hanging under it and each pointing its
// own way round the hub (parts turned onto one another show as a single tooth).
int ShownMainGearParts(const PlacementPoint& point) {
  const Gear* gear = point.GetCurrentGear();
  if (!gear) return 0;
  // Asked every frame: the list keeps its storage between calls.
  thread_local std::vector<glm::vec3> directions;
  directions.clear();
  for (const auto& h : gear->GetGearPartsOnThis()) {
    const GearPart* part = h.Get();
    if (!part || !part->Object().ActiveInHierarchy()) continue;
    const engine::SceneObject* o = &part->Object();
    while (o && o != &gear->Object()) o = o->Parent();
    if (!o) continue;
    const glm::vec3 way = part->Object().Right();
    const bool apart = std::all_of(directions.begin(), directions.end(),
                                   [&](const glm::vec3& d) { return glm::dot(d, way) < kSameWay; });
    if (apart) directions.push_back(way);
  }
  return static_cast<int>(directions.size());
}

}  // namespace

void AutoplayBot::WatchMainGear() {
  PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (!board) return;
  for (const auto& h : board->GetPlacementPoints()) {
    const PlacementPoint* p = h.Get();
    if (!p || p->GetPointType() != PlacementPointType::main) continue;
    const int shown = ShownMainGearParts(*p);
    // Until its first frame the new main gear has not gathered its parts yet.
    if (fewestMainGearParts_ < 0 && shown == 0) continue;
    if (fewestMainGearParts_ < 0 || shown < fewestMainGearParts_) {
      if (fewestMainGearParts_ >= 0)
        engine::LogWarning("autoplay: the main gear shows ", shown, " parts at ", scene_.GetClock().time, " s");
      fewestMainGearParts_ = shown;
    }
  }
}

bool AutoplayBot::StayAway() {
  const double now = scene_.GetClock().realTime;
  if (backAt_ >= 0) {
    if (now < backAt_) return true;
    backAt_ = -1;
    ++timesAway_;
    scene_.SetFocus(true);
    return false;
  }
  if (nextAwayAt_ < 0) nextAwayAt_ = now + 240 + awayRandom_.Range(0, 600);
  // Never in the middle of a gesture or while a full-screen ad holds the focus itself.
  const sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  if (now < nextAwayAt_ || !steps_.empty() || (sdk && sdk->Showing())) return false;
  backAt_ = now + 5 + awayRandom_.Range(0, 40);
  nextAwayAt_ = backAt_ + 240 + awayRandom_.Range(0, 600);
  scene_.SetFocus(false);
  return true;
}

void AutoplayBot::BeforeFrame() {
  WatchAds();
  WatchLoss();
  WatchMainGear();
  if (StayAway()) return;
  if (steps_.empty()) {
    if (settleFrames_ > 0) {
      --settleFrames_;
    } else if (!lost_) {
      Plan();
    }
  }
  engine::Input& input = scene_.GetInput();
  if (!steps_.empty()) {
    Step& step = steps_.front();
    if (step.waitFrames > 0) {
      --step.waitFrames;
    } else {
      pointer_ = step.at;
      switch (step.kind) {
        case StepKind::Down:
          input.QueuePointerDown(pointer_);
          break;
        case StepKind::Move:
          input.QueuePointerMove(pointer_);
          break;
        case StepKind::Up:
          input.QueuePointerUp(pointer_);
          break;
      }
      steps_.pop_front();
    }
  }
  // A person's finger is over the interface or not; the window tells the game, so the bot does too.
  engine::ui::UpdatePointerOverInterface(scene_, pointer_);
}

void AutoplayBot::Plan() {
  // A sell tapped earlier has run by now: count the gears it really sold (none when the tap
  // missed the button).
  if (UI_SellAll* sell = sellPressed_.Get(); sell && sell->Presses() != pressesBeforeSell_) sold_ += sell->LastSold();
  sellPressed_ = {};
  if (const UnlockerPlacementPoint* area = areaTapped_.Get(); area && !area->isUnlockable)
    areasOpened_.push_back(scene_.GetClock().time);
  areaTapped_ = {};
  CountPurchase();
  // Purchases before placements: money saved up beyond the next refill buys an area or income,
  // even while table gears wait for a place.
  if (PlanConsent() || PlanStart() || PlanTestAd() || PlanReviewDialog() || PlanClosePopup() || PlanAnswerPopUp() ||
      PlanTutorial() || PlanRewardedAd() || PlanCrossPromo())
    return;
  if (PlanJoin() || PlanArea() || PlanFeedMain() || PlanSell() || PlanTrash() || PlanIncomeCard()) return;
  if (PlanAddCard() || PlanPlacement()) return;
  PlanTap();
}

bool AutoplayBot::PlanTutorial() {
  const TutorialManager* tutorial = TutorialManager::instance.Get();
  const TutorialManager::Step step = tutorial ? tutorial->CurrentStep() : TutorialManager::Step::Done;
  if (step == TutorialManager::Step::Done) {
    if (tutorialSeen_ && tutorialEndedAt_ < 0) {
      tutorialEndedAt_ = scene_.GetClock().time;
      engine::LogInfo(kBot, ": tutorial done at ", tutorialEndedAt_, " s");
    }
    return false;
  }
  tutorialSeen_ = true;
  settleFrames_ = 10;
  if (step == TutorialManager::Step::AtCard) {
    // The card the hand points at.
    std::vector<UI_TutorialTouchIndicator*> hands;
    scene_.FindComponents(hands);
    for (const UI_TutorialTouchIndicator* hand : hands) {
      const UpgradeCard* card = hand->owner.Get();
      if (card && card->buttonImage.Get() && Card(card->GetID()) == card) {
        PressCard(card->GetID());
        break;
      }
    }
    return true;
  }
  if (step == TutorialManager::Step::Merge) {
    // A complete gear of the first two onto the marked third, as the hand shows.
    const PlacementPoint* target = tutorial->BoardPoint(2);
    for (int i = 0; i < 2 && target; ++i) {
      const PlacementPoint* from = tutorial->BoardPoint(i);
      const Gear* gear = from ? from->StandingGear() : nullptr;
      if (gear && gear->IsComplete()) {
        Drag(ScreenOf(*from), ScreenOf(*target));
        ++joined_;
        return true;
      }
    }
    return true;
  }
  const int index = static_cast<int>(step) - static_cast<int>(TutorialManager::Step::Gear0);
  const PlacementPoint* table = tutorial->TablePoint(index);
  const PlacementPoint* to = tutorial->BoardPoint(index);
  // Before the refill lands there is nothing to drag yet.
  if (tutorial->TutorialGear(index) && table && to) Drag(ScreenOf(*table), ScreenOf(*to));
  return true;
}

// A test ad on screen: in a window the bot closes it with the pointer once the close button shows
// (a rewarded one once its reward is earned); headless ads end by themselves.
bool AutoplayBot::PlanTestAd() {
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  const sdk::ShowingAd* ad = sdk ? sdk->Showing() : nullptr;
  if (!ad) return false;
  const bool waitForReward = ad->format == sdk::AdFormat::Rewarded && !ad->rewardEarned;
  if (sdk->autoEndAds || waitForReward) return true;
  // The scene keeps its views; the button is looked up by name only when it is to be tapped.
  const sdk::TestAdView* view = nullptr;
  for (const sdk::TestAdView* v : scene_.Components<sdk::TestAdView>()) {
    if (v->Object().IsAlive()) {
      view = v;
      break;
    }
  }
  if (!view || !view->CloseShown()) return true;
  if (const engine::SceneObject* close = scene_.FindObject(sdk::TestAdView::kCloseButton)) {
    Tap(engine::ui::ScreenRectOf(*close).Center());
    settleFrames_ = kSettleFrames;
  }
  return true;
}

// The store's rating dialog: a star now and then (by the seed), else "Not now".
bool AutoplayBot::PlanReviewDialog() {
  if (!scene_.FindComponent<sdk::StoreReviewDialog>()) return false;
  const bool rate = promoRandom_.Value() < 0.5f;
  const std::string name = rate ? sdk::StoreReviewDialog::kStarPrefix + std::to_string(promoRandom_.Range(1, 6))
                                : sdk::StoreReviewDialog::kNotNowButton;
  if (const engine::SceneObject* button = scene_.FindObject(name)) {
    engine::LogInfo(kBot, ": review dialog answered with ", name);
    Tap(engine::ui::ScreenRectOf(*button).Center());
    settleFrames_ = kSettleFrames;
  }
  return true;
}

// Now and then (by the seed, a few times an hour) taps the cross-promotion tile; the run only
// records the store page it would open.
bool AutoplayBot::PlanCrossPromo() {
  const double now = scene_.GetClock().time;
  if (nextPromoTapAt_ < 0) nextPromoTapAt_ = 120 + promoRandom_.Range(0.0f, 600.0f);
  if (now < nextPromoTapAt_) return false;
  nextPromoTapAt_ = now + 300 + promoRandom_.Range(0.0f, 900.0f);
  const Quorvel::CPButton* tile = scene_.FindComponent<Quorvel::CPButton>();
  if (!tile || !tile->Object().ActiveInHierarchy()) return false;
  engine::LogInfo(kBot, ": cross-promotion tile tapped (", tile->Shown() ? tile->Shown()->name : "nothing", ")");
  Tap(engine::ui::ScreenRectOf(tile->Object()).Center());
  settleFrames_ = kSettleFrames;
  return true;
}

// The ads' counts, and the game time between an interstitial and the bot's last ad before it.
void AutoplayBot::WatchAds() {
  if (watchingAds_) return;
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  OrvikAds::OrvikAdsHandler* ads = OrvikAds::OrvikAdsHandler::Instance.Get();
  if (!sdk || !ads) return;
  watchingAds_ = true;
  // The first rewarded ad comes early in a window (a player trying the buttons), later headless.
  nextRewardedAt_ = sdk->autoEndAds ? 60 + adRandom_.Range(0, 180) : 10;
  interstitialShown_ = sdk->Interstitials().displayed.ConnectScoped([this](const std::string&, const sdk::AdInfo&) {
    ++interstitials_;
    const double gap = scene_.GetClock().time - lastAdRequestAt_;
    if (shortestInterstitialGap_ < 0 || gap < shortestInterstitialGap_) shortestInterstitialGap_ = gap;
    lastAdRequestAt_ = scene_.GetClock().time;
  });
  rewardedShown_ =
      sdk->RewardedAds().displayed.ConnectScoped([this](const std::string&, const sdk::AdInfo&) { ++rewarded_; });
  rewardGranted_ = ads->OnRewardConsumed.ConnectScoped([this] {
    ++testAdRewards_;
    engine::LogInfo(kBot, ": test ad reward granted (", testAdRewards_, " so far)");
  });
}

bool AutoplayBot::PlanRewardedAd() {
  const double now = scene_.GetClock().time;
  if (!watchingAds_ || now < nextRewardedAt_ || !Quorvel::AdsManager::IsRewardedReady()) return false;
  // A boost button that is ready and whose boost is off, or the rewarded card, drawn by the seed.
  std::vector<const engine::SceneObject*> sources;
  std::vector<OrvikAds::RewardAdsButton*> buttons;
  scene_.FindComponents(buttons);
  for (const OrvikAds::RewardAdsButton* b : buttons) {
    if (b->IsInteractive() && b->Object().ActiveInHierarchy() &&
        !OrvikAds::RewardsHandler::BoostEndTime(b->myReward.myReward))
      sources.push_back(&b->Object());
  }
  auto* card = dynamic_cast<UpgradeCardRewardedAdd*>(Card(2));
  if (card && card->canPressAgain && !card->HasPending() && !card->isCardMaxed())
    sources.push_back(&card->buttonImage->Object());
  if (sources.empty()) return false;
  const engine::SceneObject* source =
      sources[static_cast<std::size_t>(adRandom_.Range(0, static_cast<int>(sources.size())))];
  nextRewardedAt_ = now + 180 + adRandom_.Range(0, 420);
  lastAdRequestAt_ = now;
  engine::LogInfo(kBot, ": watching a rewarded test ad (", source->Name(), ")");
  Tap(engine::ui::ScreenRectOf(*source).Center());
  settleFrames_ = kSettleFrames;
  return true;
}

// The consent dialog comes before all play: the bot answers it with the pointer, refusing now
// and then as players do. Its own draw, so the answer does not change the rest of the play.
bool AutoplayBot::PlanConsent() {
  const Quorvel::ConsentDialog* dialog = Quorvel::ConsentDialog::Instance();
  if (!dialog || !dialog->IsShowing()) return false;
  engine::Random answer(consentSeed_++);
  const char* name =
      answer.Value() < kRefuseShare ? Quorvel::ConsentDialog::kRefuseButton : Quorvel::ConsentDialog::kAcceptButton;
  const engine::SceneObject* button = scene_.FindObject(name);
  if (!button || !button->ActiveInHierarchy()) return false;
  engine::LogInfo("autoplay: consent dialog answered with ", name);
  Tap(engine::ui::ScreenRectOf(*button).Center());
  settleFrames_ = kSettleFrames;
  return true;
}

bool AutoplayBot::PlanStart() {
  // The logo first, as a player waits it out; then the press that starts the game.
  if (engine::SceneList::Of(scene_).ActiveIndex() != scene_index::kGame) {
    settleFrames_ = kSettleFrames;
    return true;
  }
  if (!TapToStart::Waiting(scene_)) return false;
  const engine::SceneObject* overlay = scene_.FindObject(TapToStart::kObjectName);
  const engine::SceneObject* cover = overlay ? overlay->FindChild(TapToStart::kCoverName) : nullptr;
  if (!cover) return false;
  engine::LogInfo("autoplay: tapped to start");
  Tap(engine::ui::ScreenRectOf(*cover).Center());
  settleFrames_ = kSettleFrames;
  return true;
}

bool AutoplayBot::PlanClosePopup() {
  // The unlock pop-up covers the whole screen until its button is pressed, as a person would.
  const UI_UnlockPopup* popup = scene_.FindComponent<UI_UnlockPopup>();
  const engine::SceneObject* button = scene_.FindObject(kUnlockPopupButton);
  if (!popup || !popup->IsOpen() || !button || !button->ActiveInHierarchy()) return false;
  Tap(engine::ui::ScreenRectOf(*button).Center());
  settleFrames_ = kSettleFrames;
  return true;
}

bool AutoplayBot::PlanAnswerPopUp() {
  std::vector<UI_PopUp*> popUps;
  scene_.FindComponents(popUps);
  // The last open one is drawn over the others.
  const auto top = std::find_if(popUps.rbegin(), popUps.rend(), [](const UI_PopUp* p) { return p->IsOpen(); });
  if (top == popUps.rend()) return false;
  const UI_PopUp& popUp = **top;
  settleFrames_ = kSettleFrames;
  const engine::ui::Button* later = popUp.noThanksButton.Get();
  const engine::ui::Button* get = popUp.getButton.Get();
  if (!later || !get || !later->Object().ActiveInHierarchy()) return true;  // a player reads it first
  const bool take = get->GetInteractable() && answerRandom_.Value() < 0.5f;
  ++popUpsAnswered_;
  if (take) {
    ++popUpsTaken_;
    lastAdRequestAt_ = scene_.GetClock().time;
  }
  engine::LogInfo(kBot, ": pop-up ", popUp.Object().Name(), " answered with ", take ? "get" : "no thanks");
  Tap(engine::ui::ScreenRectOf((take ? get : later)->Object()).Center());
  return true;
}

namespace {

// The normal points beside the main gear: a gear there with all its teeth turns with it for good;
// one with a gap stops as soon as the gap comes round, and the chain behind it stands still.
std::vector<PlacementPoint*> BesideMain(PlacementPointManager& board) {
  std::vector<PlacementPoint*> out;
  for (const auto& h : board.GetPlacementPoints()) {
    const PlacementPoint* p = h.Get();
    if (!p || p->GetPointType() != PlacementPointType::main) continue;
    for (const auto& n : p->GetNeigbors()) {
      PlacementPoint* np = n.Get();
      if (np && np->GetPointType() == PlacementPointType::normal && np->IsPlaceable() && np->Interactable())
        out.push_back(np);
    }
  }
  return out;
}

// What a point beside the main gear earns, as a player sees it: nothing when empty (-2) or
// holding a gear with gaps (-1), else the level of its complete gear.
int Worth(const PlacementPoint& point) {
  const Gear* g = point.GetCurrentGear();
  if (!g) return -2;
  return g->IsComplete() && g->StandsOnPoint() ? FirstLevel(*g) : -1;
}

}  // namespace

bool AutoplayBot::PlanJoin() {
  PlacementPointManager* board = PlacementPointManager::instance.Get();
  GearPartManager* parts = GearPartManager::instance.Get();
  if (!board || !parts) return false;
  const std::vector<PlacementPoint*> beside = BesideMain(*board);
  std::vector<PlacementPoint*> completes;
  for (const auto& h : board->GetPlacementPoints()) {
    PlacementPoint* p = h.Get();
    if (!p || p->GetPointType() != PlacementPointType::normal) continue;
    Gear* g = p->GetCurrentGear();
    if (g && g->IsComplete() && FirstLevel(*g) < parts->LevelCount() - 1) completes.push_back(p);
  }
  for (std::size_t i = 0; i < completes.size(); ++i) {
    for (std::size_t j = i + 1; j < completes.size(); ++j) {
      if (FirstLevel(*completes[i]->GetCurrentGear()) != FirstLevel(*completes[j]->GetCurrentGear())) continue;
      // The joined gear takes the target's place: beside the main gear, if either stands there.
      const bool firstBeside = std::find(beside.begin(), beside.end(), completes[i]) != beside.end();
      if (firstBeside) std::swap(completes[i], completes[j]);
      Drag(ScreenOf(*completes[i]), ScreenOf(*completes[j]));
      ++joined_;
      return true;
    }
  }
  return false;
}

// The best complete gear belongs beside the main gear, where it turns and pays: it takes an
// empty place there, or the gear in the poorest place is moved aside to make room.
bool AutoplayBot::PlanFeedMain() {
  PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (!board) return false;
  const std::vector<PlacementPoint*> beside = BesideMain(*board);
  if (beside.empty()) return false;
  PlacementPoint* best = nullptr;
  std::vector<PlacementPoint*> free;
  for (const auto& h : board->GetPlacementPoints()) {
    PlacementPoint* p = h.Get();
    if (!p || p->GetPointType() != PlacementPointType::normal || !p->IsPlaceable() || !p->Interactable()) continue;
    if (std::find(beside.begin(), beside.end(), p) != beside.end()) continue;
    if (!p->IsFull()) {
      free.push_back(p);
    } else if (Worth(*p) >= 0 && (!best || Worth(*p) > Worth(*best))) {
      best = p;
    }
  }
  if (!best) return false;
  PlacementPoint* poorest =
      *std::min_element(beside.begin(), beside.end(),
                        [](const PlacementPoint* a, const PlacementPoint* b) { return Worth(*a) < Worth(*b); });
  if (Worth(*poorest) >= Worth(*best)) return false;
  if (!poorest->IsFull()) {
    Drag(ScreenOf(*best), ScreenOf(*poorest));
    return true;
  }
  const Gear* moved = poorest->GetCurrentGear();
  if (free.empty() || !moved->StandsOnPoint()) return false;
  Drag(ScreenOf(*poorest), ScreenOf(*free[static_cast<std::size_t>(random_.Range(0, static_cast<int>(free.size())))]));
  return true;
}

bool AutoplayBot::PlanSell() {
  PlacementPointManager* board = PlacementPointManager::instance.Get();
  UI_SellAll* sell = scene_.FindComponent<UI_SellAll>();
  if (!board || !sell || !sell->Object().ActiveInHierarchy()) return false;
  const std::vector<PlacementPoint*> beside = BesideMain(*board);
  int free = 0, sellable = 0;
  for (const auto& h : board->GetPlacementPoints()) {
    PlacementPoint* p = h.Get();
    if (!p || p->GetPointType() != PlacementPointType::normal) continue;
    if (p->IsPlaceable() && !p->IsFull()) ++free;
    // The gears beside the main gear pay; only the others ask for a sale.
    if (std::find(beside.begin(), beside.end(), p) != beside.end()) continue;
    if (const Gear* g = p->GetCurrentGear(); g && g->IsComplete() && g->StandsOnPoint()) ++sellable;
  }
  // Keep complete gears around to join while the board has room; sell when it gets tight.
  if (sellable == 0 || (free > 2 && sellable < 4)) return false;
  Tap(engine::ui::ScreenRectOf(sell->Object()).Center());
  settleFrames_ = kSettleFrames;
  sellPressed_ = engine::Handle<UI_SellAll>(sell);
  pressesBeforeSell_ = sell->Presses();
  return true;
}

namespace {

// The cheapest locked area bought with money, or none; advertised ones wait for ads.
UnlockerPlacementPoint* CheapestArea() {
  const UnlockerHandler* handler = UnlockerHandler::instance.Get();
  if (!handler) return nullptr;
  UnlockerPlacementPoint* cheapest = nullptr;
  for (const auto* list : {&handler->unlockerPlacementPoints, &handler->multiplierPoints}) {
    for (const auto& h : *list) {
      UnlockerPlacementPoint* u = h.Get();
      if (!u || !u->isUnlockable || u->isAdvertable) continue;
      if (!cheapest || u->openPrice < cheapest->openPrice) cheapest = u;
    }
  }
  return cheapest;
}

}  // namespace

bool AutoplayBot::PlanArea() {
  const engine::Camera* cam = Orvik::Core::GameManager::Cam.Get();
  UnlockerPlacementPoint* cheapest = CheapestArea();
  if (!cam || !cheapest || cheapest->openPrice > Summary().money) return false;
  const engine::SceneObject* lid = cheapest ? cheapest->root.Get() : nullptr;
  if (!lid) return false;
  // Its middle, or the first of its points the interface does not cover, as a finger would find.
  std::vector<glm::vec3> spots{lid->Position()};
  for (const auto& p : cheapest->hidingPlacementPoint) {
    if (const PlacementPoint* point = p.Get()) spots.push_back(point->Object().Position());
  }
  for (const glm::vec3& spot : spots) {
    const glm::vec2 at(cam->WorldToScreenPoint(spot));
    if (engine::ui::IsPointerOverInterface(scene_, at)) continue;
    Tap(at);
    settleFrames_ = 20;
    areaTapped_ = engine::Handle<UnlockerPlacementPoint>(cheapest);
    return true;
  }
  return false;
}

bool AutoplayBot::PlanTrash() {
  PlacementPointManager* board = PlacementPointManager::instance.Get();
  ThrashBin* bin = scene_.FindComponent<ThrashBin>();
  const PlacementPoint* binPoint = bin ? bin->point.Get() : nullptr;
  if (!board || !binPoint || binPoint->IsFull()) return false;
  // With the board nearly full and nothing complete, the gear with the fewest parts goes in the
  // bin: otherwise the next table gears fill the board and the game is lost.
  int free = 0;
  PlacementPoint* worst = nullptr;
  for (const auto& h : board->GetPlacementPoints()) {
    PlacementPoint* p = h.Get();
    if (!p || p->GetPointType() != PlacementPointType::normal || !p->IsPlaceable()) continue;
    const Gear* g = p->GetCurrentGear();
    if (!g) {
      ++free;
    } else if (!g->IsComplete() && g->StandsOnPoint() &&
               (!worst || g->PartCount() < worst->GetCurrentGear()->PartCount())) {
      worst = p;
    }
  }
  if (free > kFreePointsBeforeTrash || !worst) return false;
  Drag(ScreenOf(*worst), ScreenOf(*binPoint));
  return true;
}

bool AutoplayBot::PlanPlacement() {
  PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (!board) return false;
  std::vector<PlacementPoint*> table, free;
  for (const auto& h : board->GetPlacementPoints()) {
    PlacementPoint* p = h.Get();
    if (!p) continue;
    // A table point may still refer to a gear that has a home on the board: not a table gear.
    if (p->GetPointType() == PlacementPointType::table && p->StandingGear()) table.push_back(p);
    if (p->GetPointType() == PlacementPointType::normal && !p->IsFull() && p->IsPlaceable() && p->Interactable()) {
      free.push_back(p);
    }
  }
  if (table.empty() || free.empty()) return false;
  // Score each table gear on each free point by how many of its parts' levels the incomplete
  // neighbours carry: parts then flow towards gears that gather their level.
  PlacementPoint* bestFrom = nullptr;
  PlacementPoint* bestTo = nullptr;
  float bestScore = -1;
  for (PlacementPoint* from : table) {
    const std::vector<std::int32_t> mine = Levels(*from->GetCurrentGear());
    for (PlacementPoint* to : free) {
      float score = random_.Range(0.0f, 0.5f);
      for (const auto& n : to->GetNeigbors()) {
        const PlacementPoint* np = n.Get();
        const Gear* g = np ? np->GetCurrentGear() : nullptr;
        if (!g || np->GetPointType() != PlacementPointType::normal || g->IsComplete()) continue;
        for (std::int32_t level : Levels(*g)) {
          if (std::find(mine.begin(), mine.end(), level) != mine.end()) score += 1;
        }
      }
      if (score > bestScore) {
        bestScore = score;
        bestFrom = from;
        bestTo = to;
      }
    }
  }
  Drag(ScreenOf(*bestFrom), ScreenOf(*bestTo));
  return true;
}

void AutoplayBot::PressCard(int index) {
  UpgradeCard* card = Card(index);
  Tap(engine::ui::ScreenRectOf(card->buttonImage->Object()).Center());
  settleFrames_ = kSettleFrames;
  pressedCard_ = index;
  levelBeforePress_ = card->Level();
}

void AutoplayBot::CountPurchase() {
  const int index = std::exchange(pressedCard_, -1);
  const UpgradeCard* card = index >= 0 ? Card(index) : nullptr;
  if (!card || card->Level() <= levelBeforePress_) return;
  (index == 0 ? refills_ : incomes_) += 1;
  engine::LogInfo("autoplay bot: at ", static_cast<long long>(std::llround(scene_.GetClock().time)), " s bought ",
                  index == 0 ? "new gears" : "income", " (card level ", card->Level(), ")");
}

bool AutoplayBot::PlanAddCard() {
  auto* add = dynamic_cast<UpgradeCardAdd*>(Card(0));
  if (!add || !add->canAdd || !add->canAdd->Value() || !add->canPressAgain) return false;
  std::uint64_t wanted = add->GetCurrentCost();
  // Income no dearer than a refill is worth saving up for first: tapping earns both.
  if (UpgradeCard* income = Card(1); income && !income->isCardMaxed() && income->GetCurrentCost() <= wanted) {
    wanted += income->GetCurrentCost();
  }
  if (Money(*add) < wanted) return false;
  PressCard(0);
  return true;
}

bool AutoplayBot::PlanIncomeCard() {
  UpgradeCard* income = Card(1);
  if (!income || !income->canPressAgain || income->isCardMaxed()) return false;
  // The next refill stays affordable: the add card's price is kept back.
  const UpgradeCard* add = Card(0);
  std::uint64_t reserve = add ? add->GetCurrentCost() : 0;
  // An area a few minutes of income away comes first: it gives the board room to grow.
  const UnlockerPlacementPoint* area = CheapestArea();
  const IncomeCalculator* calculator = IncomeCalculator::instance.Get();
  const double perSecond = calculator ? calculator->CalculateIncomeAmount() : 0;
  if (area &&
      static_cast<double>(area->openPrice) <= static_cast<double>(Money(*income)) + kAreaNearSeconds * perSecond)
    reserve += area->openPrice;
  if (Money(*income) < income->GetCurrentCost() + reserve) return false;
  PressCard(1);
  return true;
}

void AutoplayBot::PlanTap() {
  const engine::Camera* cam = Orvik::Core::GameManager::Cam.Get();
  if (!cam) return;
  // Empty space above the board: a tap there only speeds the gears up.
  Tap({cam->viewport.width * 0.5f, cam->viewport.height * 0.12f});
  settleFrames_ = 20;
}

AutoplaySummary AutoplayBot::Summary() const {
  AutoplaySummary s;
  s.seconds = scene_.GetClock().time;
  s.gearsJoined = joined_;
  s.gearsSold = sold_;
  s.lost = lost_;
  s.areasOpened = areasOpened_;
  s.refillsBought = refills_;
  s.incomeBought = incomes_;
  s.fewestMainGearParts = fewestMainGearParts_;
  s.tutorialEndedAt = tutorialEndedAt_;
  s.interstitialsShown = interstitials_;
  s.rewardedShown = rewarded_;
  s.rewardsGranted = testAdRewards_;
  s.popUpsAnswered = popUpsAnswered_;
  s.popUpsTaken = popUpsTaken_;
  s.timesAway = timesAway_;
  s.shortestInterstitialGap = shortestInterstitialGap_;
  if (Orvik::Cref::CrefBrain* brain = Brain()) {
    s.money = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefULONG>(brain, MoneyValues::kMoney, kBot, std::uint64_t{0})
                  ->Value();
    s.partLevel =
        Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefINT>(brain, BoardValues::kGearPartLevel, kBot, 0)->Value();
  }
  return s;
}

std::string AutoplayBot::SummaryLine() const {
  const AutoplaySummary s = Summary();
  std::ostringstream out;
  out << "autoplay: " << static_cast<long long>(std::llround(s.seconds)) << " s, money " << s.money << ", part level "
      << s.partLevel << ", gears joined " << s.gearsJoined << ", gears sold " << s.gearsSold << ", refills bought "
      << s.refillsBought << ", income bought " << s.incomeBought << ", lost " << (s.lost ? "yes" : "no")
      << ", main gear parts " << s.fewestMainGearParts << ", areas opened " << s.areasOpened.size();
  if (!s.areasOpened.empty()) {
    out << " (at";
    for (double t : s.areasOpened) out << ' ' << static_cast<long long>(std::llround(t));
    out << " s)";
  }
  if (s.tutorialEndedAt >= 0) out << ", tutorial done at " << s.tutorialEndedAt << " s";
  out << ", ads shown: interstitial " << s.interstitialsShown << ", rewarded " << s.rewardedShown << " (rewards "
      << s.rewardsGranted << ")";
  if (s.shortestInterstitialGap >= 0)
    out << ", interstitials at least " << static_cast<long long>(std::floor(s.shortestInterstitialGap))
        << " s after the last ad";
  out << ", pop-ups answered " << s.popUpsAnswered << " (get " << s.popUpsTaken << ")";
  if (s.timesAway > 0) out << ", left the game " << s.timesAway << (s.timesAway == 1 ? " time" : " times");
  return out.str();
}

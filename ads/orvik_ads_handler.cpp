/*
 * Runs the game's ad logic on top of the ads manager. The first handler registers itself, waits,
 * then starts the ads and subscribes to their events; destruction undoes this. Interstitials pass
 * a time gate advanced in OnFrame, while rewarded ads come back through the static RewardConsumed,
 * which looks up the grant, reports the event and signals listeners. The offline panel and the
 * merge offer keep their own state: one remembers the input it switched off, the other a counter
 * in the board save.
 */
#include "ads/orvik_ads_handler.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "ads/ad_pop_ups.h"
#include "ads/is_interval.h"
#include "ads/rewards_handler.h"
#include "board/input_handler.h"
#include "board/main_save_load.h"
#include "board/placement_point_manager.h"
#include "engine/clock.h"
#include "engine/graphics/main_camera.h"
#include "engine/log.h"
#include "engine/platform/reachability.h"
#include "engine/scene.h"
#include "sdk/analytics_sdk.h"
#include "sdk/in_scene_sdk.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_manager.h"
#include "services/in_scene_ads.h"

namespace OrvikAds {
namespace {

using T = RewardInfo::RewardAdTypes;

// What each reward type grants; the types not here grant nothing.
struct Grant {
  T type;
  // A status that tests false means nothing was granted; RewardConsumed logs it and carries on.
  engine::Status (RewardsHandler::*grant)();
};
constexpr Grant kGrants[] = {
    {T::DoubleIncome, &RewardsHandler::DoubleIncome}, {T::DoubleSpeed, &RewardsHandler::DoubleSpeed},
    {T::AutoClick, &RewardsHandler::Autoclick},       {T::GearOffer, &RewardsHandler::GearOffer},
    {T::RowUnlock, &RewardsHandler::UnlockRow},       {T::RewardedAdd, &RewardsHandler::RewardAdd},
};

}  // namespace

engine::Handle<OrvikAdsHandler> OrvikAdsHandler::Instance;

bool OrvikAdsHandler::RewardedAdsLoaded() { return Quorvel::AdsManager::IsRewardedReady(); }

void OrvikAdsHandler::OnCreate() {
  if (OrvikAdsHandler* live = Instance.Get(); live && live != this) {
    engine::LogInfo("ads: a second ads handler on \"", Object().Name(), "\" removes itself");
    GetScene().Destroy(Object());
    return;
  }
  Instance = engine::Handle<OrvikAdsHandler>(this);
  // A test's double installed first keeps answering.
  if (!Installed()) SetCurrent(this);
  // Set only past the duplicate check, so a second handler's OnDestroy returns at once and leaves
  // the first one's subscriptions alone.
  started_ = true;
  StartRoutine(StartUp(Instance));
}

void OrvikAdsHandler::OnDestroy() {
  if (!started_) return;
  DetachFromAds();
  if (Instance.Get() == this) Instance = {};
  // A double installed by a test is not this object, so it stays installed.
  if (&Current() == this) SetCurrent(nullptr);
}

// Static and given a handle, since the handler may be destroyed during the wait; it is looked up
// again afterwards.
engine::Routine OrvikAdsHandler::StartUp(engine::Handle<OrvikAdsHandler> self) {
  co_await engine::WaitMilliseconds{kStartDelayMilliseconds};
  OrvikAdsHandler* handler = self.Get();
  if (!handler) co_return;
  // The in-scene SDK gets the user's privacy values, as the services' own start gives them.
  if (sdk::InSceneSdk::Instance()) Quorvel::InSceneAds inScene(engine::FindMainCamera(handler->GetScene()));
  Quorvel::AdsManager::Initialize(Quorvel::AdType::All);
  handler->AttachToAds();
  ShowBanner();
  handler->ToggleNoConnectionPanel(false);
}

void OrvikAdsHandler::AttachToAds() {
  const engine::Handle<OrvikAdsHandler> self(this);
  afterInterstitial_ = Quorvel::AdsManager::OnAfterInterstitial().Add([] { Quorvel::AdsManager::ShowAudioAd(); });
  afterRewarded_ = Quorvel::AdsManager::OnAfterRewarded().Add([self] {
    if (OrvikAdsHandler* h = self.Get()) h->ISIntervalTimerReset();
  });
  if (sdk::MediationSdk* mediation = sdk::MediationSdk::Instance()) {
    interstitialHidden_ =
        mediation->Events(sdk::AdFormat::Interstitial).hidden.ConnectScoped([](const std::string&, const sdk::AdInfo&) {
          SendEvent("IS_Watched");
        });
  }
  rewardedLoaded_ = Quorvel::AdsManager::OnRewardedAdLoaded().Add([self] {
    if (OrvikAdsHandler* h = self.Get()) h->RewardedAdLoaded();
  });
}

void OrvikAdsHandler::DetachFromAds() {
  Quorvel::AdsManager::OnAfterInterstitial().Remove(afterInterstitial_);
  Quorvel::AdsManager::OnAfterRewarded().Remove(afterRewarded_);
  Quorvel::AdsManager::OnRewardedAdLoaded().Remove(rewardedLoaded_);
  interstitialHidden_.Disconnect();
}

void OrvikAdsHandler::OnFrame() {
  ISIntervalTimer();
  // Real time, so the re-checks go on while the game's time scale is 0.
  if (panelShown_ && Time().realTime >= nextRecheck_) ToggleNoConnectionPanel(false);
}

void OrvikAdsHandler::OnFocusChanged(bool focused) {
  if (focused && panelShown_) ToggleNoConnectionPanel(false);
}

// While the gate is closed, adds the frame's time. A timer of 0 is the signal to start the sum
// again, which lets ShowRewardedAd restart the interval by clearing timer alone. At 60 fps and an
// interval of 30 the gate opens on frame 1800.
void OrvikAdsHandler::ISIntervalTimer() {
  if (canShowIS) return;
  // Summed in double: 1800 float sixtieths fall short of 30 and would open a frame late.
  elapsed_ = (timer == 0 ? 0.0 : elapsed_) + Time().deltaTime;
  timer = static_cast<float>(elapsed_);
  // An interval of 0 or less opens the gate on the first counted frame.
  if (IntervalData && elapsed_ >= static_cast<double>(IntervalData->interval)) canShowIS = true;
}

void OrvikAdsHandler::ISIntervalTimerReset() {
  canShowIS = false;
  timer = 0;
}

void OrvikAdsHandler::ShowInterstitialInstant() {
  if (!canShowIS) return;
  ToggleNoConnectionPanel(false);
  SendEvent("IS_Called");
  ISIntervalTimerReset();
  // The ads manager may still refuse (nothing loaded, its own interval); the game's interval
  // restarts all the same.
  (void)Quorvel::AdsManager::ShowInterstitial();
}

// The callback keeps a copy of the reward and a handle to the source, because the source may be
// destroyed before the ad ends.
void OrvikAdsHandler::ShowRewardedAd(const RewardInfo& reward, engine::SceneObject* source) {
  const engine::Handle<engine::SceneObject> from = source ? source->Self() : engine::Handle<engine::SceneObject>{};
  (void)Quorvel::AdsManager::ShowRewarded([reward, from] { RewardConsumed(reward, from.Get()); });
  // Pushes a closed gate's next interstitial back by a whole interval; an open gate stays open.
  timer = 0;
}

void OrvikAdsHandler::OpenGearAreaPopUp() {
  if (adUI) {
    adUI->OpenGearAreaPopUp();
    return;
  }
  engine::LogInfo("ads: no ad pop-ups in this build; the gear-area pop-up is not opened");
}

// Static, so a reward can still be granted when no ads handler is left; then only the signal is
// skipped.
void OrvikAdsHandler::RewardConsumed(const RewardInfo& reward, engine::SceneObject* source) {
  const T type = reward.myReward;
  const auto entry =
      std::find_if(std::begin(kGrants), std::end(kGrants), [type](const Grant& g) { return g.type == type; });
  RewardsHandler* rewards = RewardsHandler::Instance.Get();
  if (entry == std::end(kGrants)) {
    engine::LogWarning("Reward type not entered in ", source ? source->Name() : std::string());
  } else if (!rewards) {
    engine::LogError("ads: no rewards handler in the level; the ", RewardInfo::TypeName(type), " reward is lost");
  } else if (!(rewards->*entry->grant)()) {
    engine::LogInfo("ads: the ", RewardInfo::TypeName(type), " reward granted nothing");
  }
  // Sent on every path above, also when nothing was granted.
  SendEvent("REWARD_" + RewardInfo::TypeName(type) + "_Watched");
  if (OrvikAdsHandler* handler = Instance.Get()) handler->OnRewardConsumed.Emit();
}

void OrvikAdsHandler::RewardedAdLoaded() { OnRewardedAdLoaded.Emit(); }

void OrvikAdsHandler::ShowBanner() { Quorvel::AdsManager::ShowBanner(); }

void OrvikAdsHandler::HideBanner() { Quorvel::AdsManager::HideBanner(); }

bool OrvikAdsHandler::CheckNetworkConnection() const {
  return engine::InternetReachability() == engine::NetworkReachability::NotReachable;
}

void OrvikAdsHandler::ToggleNoConnectionPanel(bool) {
  const bool offline = CheckNetworkConnection();
  // Each check pushes the next one back, so a Retry or a focus change restarts the two seconds.
  nextRecheck_ = Time().realTime + kRecheckSeconds;
  if (engine::SceneObject* panel = NoConnectionPanel.Get()) panel->SetActive(offline);
  // Without this return a repeated offline check would store the input state the panel itself
  // switched off, and closing would leave the input off.
  if (offline == panelShown_) return;
  panelShown_ = offline;
  InputHandler* input = InputHandler::instance.Get();
  if (!input) return;
  if (offline) {
    inputBeforePanel_ = input->isActive;
    input->Disable();
  } else {
    // Back to what the panel found: the tutorial may have held the input off.
    input->Toggle(inputBeforePanel_);
  }
}

// The counter rises by one per accepted merge, not to the merged level: from 3, merges of level 5
// pass at 3, 4 and 5 and leave it at 6, and the next one is ignored. Low levels and a board with
// no free point still use up a step.
void OrvikAdsHandler::ShowPopUp(std::int32_t partLevel) {
  MainSaveLoad* save = MainSaveLoad::instance.get();
  if (!save) {
    engine::LogError("ads: no board save is loaded; the merge offer of level ", partLevel, " is skipped");
    return;
  }
  const std::int32_t n = save->firstMergeByLevel;
  if (n > partLevel) return;
  save->firstMergeByLevel = n + 1;
  (void)MainSaveLoad::Save();  // a failed write logs itself and stays owed
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (partLevel < 3 || !board || !board->FirstFreeNormalPoint()) return;
  maxLevelInScene = partLevel;
  if (adUI) {
    adUI->OpenMergePopUp(partLevel);
    return;
  }
  engine::LogInfo("ads: no ad pop-ups in this build; the merge pop-up of level ", partLevel, " is not opened");
}

void OrvikAdsHandler::SendEvent(std::string_view eventName) { sdk::AnalyticsSdk::NewDesignEvent(eventName); }

}  // namespace OrvikAds

/*
 * Creates the ad objects one after another in a coroutine and routes the game's static calls to
 * them through one shared State. Initialize records the request and the active types; it starts
 * the sequence itself if the SDK is ready, and otherwise leaves that to PrepareManager. The
 * sequence sets up header bidding when configured, walks the three steps of the chosen order, then
 * turns to audio and in-scene ads and raises onInitialized. Show and readiness calls test the
 * object pointer first, because a type may have been skipped or disabled, and log a line when it
 * is null.
 */
#include "services/ads_manager.h"

#include <string>

#include "engine/graphics/main_camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "sdk/header_bidding_sdk.h"
#include "sdk/in_scene_sdk.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_clock.h"
#include "services/audio_ad.h"
#include "services/banner.h"
#include "services/in_scene_ads.h"
#include "services/interstitial.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"
#include "services/rewarded.h"

namespace Quorvel {
namespace {

struct State {
  AtomicEvent<> onInitialized;
  AtomicEvent<> onRewardedAdLoaded;
  bool _isInitializeRequested = false;
  AdType _activeAdTypes = AdType::All;
  std::shared_ptr<Interstitial> _interstitial;
  std::shared_ptr<Rewarded> _rewarded;
  std::shared_ptr<Banner> _banner;
  std::unique_ptr<AudioAd> _audioAd;
  std::unique_ptr<InSceneAds> _inSceneAds;
  // Carries the SDK's rewarded-loaded signal to onRewardedAdLoaded; it has to be dropped together
  // with the Rewarded object.
  engine::ScopedSubscription rewardedLoaded;
  int generation = 0;  // a reset ends a sequence that is still waiting
};

// Built on first use, so a caller in another file's static initializer still finds it constructed.
State& S() {
  static State state;
  return state;
}

const AdSettings& Ads() { return PlenaraSettings::CurrentAdSettings(); }

// An instance can exist before its initialization has finished, so both are tested.
bool SdkReady() {
  const sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  return sdk && sdk->IsInitialized();
}

// True only when an object was made here, because the sequence pauses after true alone. A banner
// that exists, is inactive or has no unit id gives false, so a repeated run passes over it without
// waiting.
bool CreateBanner() {
  State& s = S();
  if (s._banner) {
    PlenaraLogger::Warn("Banner is already initialized!");
    return false;
  }
  if (AdsManager::IsAdTypeActive(AdType::Banner) && !Ads().AOS_BN_AdUnitID.empty()) {
    s._banner = std::make_shared<Banner>();
    s._banner->Start();
    return true;
  }
  PlenaraLogger::Info("Skipping banner initialization");
  return false;
}

bool CreateInterstitial() {
  State& s = S();
  if (s._interstitial) {
    PlenaraLogger::Warn("Interstitial is already initialized!!");
    return false;
  }
  if (AdsManager::IsAdTypeActive(AdType::Interstitial) && !Ads().AOS_IS_AdUnitID.empty()) {
    s._interstitial = std::make_shared<Interstitial>();
    s._interstitial->Start();
    return true;
  }
  PlenaraLogger::Info("Skipping intersitial initialization");
  return false;
}

// Keeps CreateBanner's contract and also connects the SDK's loaded signal to the manager's event.
bool CreateRewarded() {
  State& s = S();
  if (s._rewarded) {
    PlenaraLogger::Warn("Rewarded is already initialized!");
    return false;
  }
  if (AdsManager::IsAdTypeActive(AdType::Rewarded) && !Ads().AOS_RV_AdUnitID.empty()) {
    s._rewarded = std::make_shared<Rewarded>();
    s._rewarded->Start();
    // After the object's own subscription, so its loaded handler runs first.
    if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance()) {
      // The handler reaches the state through S() and captures nothing, so it holds no pointer to
      // the Rewarded object that a disable could leave dangling.
      s.rewardedLoaded = sdk->RewardedAds().loaded.ConnectScoped(
          [](const std::string&, const sdk::AdInfo&) { S().onRewardedAdLoaded.Raise(); });
    }
    return true;
  }
  PlenaraLogger::Info("Skipping rewarded initialization");
  return false;
}

// Audio ads have no AdType flag, so the API key alone decides whether one is made.
bool CreateAudioAd() {
  State& s = S();
  if (s._audioAd) {
    PlenaraLogger::Warn("Audio ad is already initialized!");
    return false;
  }
  if (Ads().AOS_AudioAdApiKey.empty()) {
    PlenaraLogger::Info("Audio ad API key is empty; skipping audio ad creation");
    return false;
  }
  s._audioAd = std::make_unique<AudioAd>();
  s._audioAd->Initialize();
  return true;
}

// Returns nothing, unlike the other creators: this is the last step, and no pause follows it.
void CreateInSceneAds(engine::Camera* camera) {
  if (Ads().AOS_InSceneAdApiKey.empty()) {
    PlenaraLogger::Info("In-scene ads API key is empty; skipping in-scene ads creation");
    return;
  }
  S()._inSceneAds = std::make_unique<InSceneAds>(camera);
}

using CreateStep = bool (*)();
struct Step {
  CreateStep create;
  const char* name;
};
// Indexed by CreationIndex: 0 is the banner, 1 the interstitial, 2 the rewarded ad.
// Banner_Reward_Inter therefore visits 0, 2, 1. Reordering the rows would change the meaning of
// all the orders.
constexpr Step kCreationTable[] = {
    {CreateBanner, "CreateBanner"}, {CreateInterstitial, "CreateInterstitial"}, {CreateRewarded, "CreateRewarded"}};
// Indexed by step and not by type. If only the rewarded ad is created under the default order, the
// log shows the third label without the first two.
constexpr const char* kStepLabels[] = {"First Ad type: ", "Second Ad Type: ", "Third Ad Type: "};

// Ends the sequence when a reset happened or the SDK went away during a wait.
bool StillCurrent(int generation) {
  // Compared ahead of the SDK check so that a reset ends the sequence quietly, without the error
  // line.
  if (generation != S().generation) return false;
  if (!sdk::MediationSdk::Instance()) {
    PlenaraLogger::Error("The mediation SDK went away while the ad types were being created; stopping");
    return false;
  }
  return true;
}

// One creation run. The generation is copied in at the start and compared after each wait, so a
// run begun before a reset cannot create objects in the state that follows it. An early co_return
// leaves onInitialized unraised.
engine::Routine InitializeAdTypes(int generation) {
  const PlenaraSettings* settings = PlenaraSettings::Instance();
  // Ends this run and does not wait; the request flag stays set, so a later PrepareManager call
  // begins a new one.
  if (!settings || !settings->AdSettings()) {
    PlenaraLogger::Info("Ads Manager is not prepared. It will continue initialization after settings are loaded.");
    co_return;
  }
  const AdSettings& ads = *settings->AdSettings();
  if (!ads.AOS_HB_AppID.empty()) {
    PlenaraLogger::Info("Initializing header bidding");
    sdk::HeaderBiddingSdk* hb = sdk::HeaderBiddingSdk::Instance();
    // A configured app id without its SDK stops the whole run before any ad type is created.
    if (!hb) {
      PlenaraLogger::Error("The header-bidding SDK is not running; the ad types are not created");
      co_return;
    }
    hb->Initialize(ads.AOS_HB_AppID);
    hb->RegisterAdNetwork("mediation");
    hb->SetUseGeolocation(true);
  }
  // Copied out before the first wait, so the pauses and the order stay those of the start even if
  // the settings change meanwhile.
  const float delay = ads.adInitializationDelay;
  const AdInitializationOrder order = ads.adInitializationOrder;
  for (int step = 0; step < 3; ++step) {
    const int index = CreationIndex(order, step);
    // Also guards the table access below, which has entries 0 to 2 only.
    if (index > 2) {
      // Settings refuse such orders when read; one set in code is stopped here.
      PlenaraLogger::Error("adInitializationOrder ", static_cast<int>(order), " is not one of the six orders");
      co_return;
    }
    // Only a created type is followed by a pause. With the default order, a 2 s delay, no banner
    // id and a start at 0.2 s, the banner is skipped and the interstitial made at 0.2, the
    // rewarded ad follows at 2.2, and the audio step is reached at 4.2.
    if (kCreationTable[index].create()) {
      PlenaraLogger::Info(kStepLabels[step], kCreationTable[index].name);
      co_await engine::WaitRealSeconds{delay};
      if (!StillCurrent(generation)) co_return;
    }
  }
  if (CreateAudioAd()) {
    PlenaraLogger::Info("Creating the audio ad");
    co_await engine::WaitRealSeconds{delay};
    if (!StillCurrent(generation)) co_return;
  }
  // Fetched anew, because waits may have passed since the settings reference above was taken.
  if (PlenaraSettings::CurrentAdSettings().initializeInSceneAdsOnLoad) {
    sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
    CreateInSceneAds(engine::FindMainCamera(sdk->GetScene()));
    PlenaraLogger::Info("Creating in-scene ads");
  }
  // The handlers are dropped after this raise. A handler added later hears of the next completed
  // run, and an earlier one is not called twice.
  S().onInitialized.RaiseOnce();
}

void StartSequence() { StartAdsRoutine(InitializeAdTypes(S().generation)); }

}  // namespace

AtomicEvent<>& AdsManager::OnInitialized() { return S().onInitialized; }
AtomicEvent<>& AdsManager::OnRewardedAdLoaded() { return S().onRewardedAdLoaded; }
AtomicEvent<>& AdsManager::OnBeforeInterstitial() { return Interstitial::OnBeforeShow; }
AtomicEvent<>& AdsManager::OnAfterInterstitial() { return Interstitial::OnAfterShow; }
AtomicEvent<>& AdsManager::OnBeforeRewarded() { return Rewarded::OnBeforeShow; }
AtomicEvent<>& AdsManager::OnAfterRewarded() { return Rewarded::OnAfterShow; }

// The first call wins: a repeated one is refused and its types are ignored. Initialize(Rewarded)
// followed by Initialize(All) leaves the mask at 4.
void AdsManager::Initialize(AdType activeAdTypes) {
  State& s = S();
  if (s._isInitializeRequested) {
    PlenaraLogger::Warn("AdsManager is already initializing or initialized!");
    return;
  }
  s._isInitializeRequested = true;
  s._activeAdTypes = activeAdTypes;
  // The request is recorded by now, so PrepareManager can start the sequence when the SDK becomes
  // ready.
  if (!SdkReady()) {
    PlenaraLogger::Info("AdsManager will be initialized once the mediation SDK is initialized");
    return;
  }
  PlenaraLogger::Info("Initializing AdsManager..");
  StartSequence();
}

// May be called again, for example once missing settings have arrived: the banner, interstitial
// and rewarded creators keep an object they find. Without an earlier Initialize it only logs.
void AdsManager::PrepareManager() {
  PlenaraLogger::Info("Preparing Ads Manager");
  if (S()._isInitializeRequested) StartSequence();
}

// Needs all bits of the argument. After the banner is disabled the mask is 6, and asking for All
// gives 6 & 7 = 6, not 7, hence false.
bool AdsManager::IsAdTypeActive(AdType type) { return HasAll(S()._activeAdTypes, type); }

bool AdsManager::IsInterstitialReady() {
  if (!S()._interstitial) {
    PlenaraLogger::Info(
        "IsInterstitialReady is called but interstitial ad is not created or has been destroyed - AD UNIT ID: ",
        Ads().AOS_IS_AdUnitID);
    return false;
  }
  return S()._interstitial->IsReady();
}

// Zero without an interstitial does not mean that one can be shown; IsInterstitialReady is false
// in that case.
float AdsManager::GetTimeUntilNextInterstitial() {
  if (!S()._interstitial) {
    PlenaraLogger::Info(
        "GetTimeUntilNextInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT "
        "ID: ",
        Ads().AOS_IS_AdUnitID);
    return 0;
  }
  return S()._interstitial->GetTimeUntilNextInterstitial();
}

bool AdsManager::ShowInterstitial() {
  if (!S()._interstitial) {
    PlenaraLogger::Info(
        "ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT ID: ",
        Ads().AOS_IS_AdUnitID);
    return false;
  }
  return S()._interstitial->Show();
}

bool AdsManager::IsRewardedReady() {
  if (!S()._rewarded) {
    PlenaraLogger::Info("IsRewardedReady is called but rewarded ad is not created or has been destroyed - AD UNIT ID: ",
                        Ads().AOS_RV_AdUnitID);
    return false;
  }
  return S()._rewarded->IsReady();
}

bool AdsManager::ShowRewarded(std::function<void()> rewardCallback) {
  Rewarded* rewarded = S()._rewarded.get();
  if (!rewarded) {
    PlenaraLogger::Info("ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: ",
                        Ads().AOS_RV_AdUnitID);
    return false;
  }
  if (!rewardCallback) {
    PlenaraLogger::Warn("Rewarding callback is not set properly!");
    return false;
  }
  // Stored before Show, so a reward cannot arrive ahead of its callback.
  rewarded->SetReward(std::move(rewardCallback));
  return rewarded->Show();
}

bool AdsManager::IsBannerDisplayed() {
  if (S()._banner) return S()._banner->IsDisplayed();
  PlenaraLogger::Info("IsBannerDisplayed is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
                      Ads().AOS_BN_AdUnitID);
  return false;
}

bool AdsManager::IsBannerReady() {
  if (S()._banner) return S()._banner->IsReady();
  PlenaraLogger::Info("IsBannerReady is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
                      Ads().AOS_BN_AdUnitID);
  return false;
}

// Without a banner object the wish is kept in the loaded settings, where a later HideBanner
// overwrites it: the last call wins.
void AdsManager::ShowBanner() {
  if (S()._banner) {
    S()._banner->Show();
    return;
  }
  if (AdSettings* ads = PlenaraSettings::Instance() ? PlenaraSettings::Instance()->AdSettings() : nullptr)
    ads->showBannerOnLoad = true;
  PlenaraLogger::Info("ShowBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
                      Ads().AOS_BN_AdUnitID);
}

void AdsManager::HideBanner() {
  if (S()._banner) {
    S()._banner->Hide();
    return;
  }
  if (AdSettings* ads = PlenaraSettings::Instance() ? PlenaraSettings::Instance()->AdSettings() : nullptr)
    ads->showBannerOnLoad = false;
  PlenaraLogger::Info("HideBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: ",
                      Ads().AOS_BN_AdUnitID);
}

bool AdsManager::ShowAudioAd() {
  if (AudioAd* audio = S()._audioAd.get()) return audio->IsReady() && audio->Show();
  PlenaraLogger::Info("ShowAudioAd is called but the audio ad is not created or has been destroyed");
  return false;
}

void AdsManager::HideAudioAd() {
  if (AudioAd* audio = S()._audioAd.get()) {
    // An audio ad that is not ready is left alone, without a log line.
    if (audio->IsReady()) audio->Hide();
    return;
  }
  PlenaraLogger::Info("HideAudioAd is called but the audio ad is not created or has been destroyed");
}

bool AdsManager::IsAudioAdReady() {
  if (AudioAd* audio = S()._audioAd.get()) return audio->IsReady();
  PlenaraLogger::Info("IsAudioAdReady is called but the audio ad is not created or has been destroyed");
  return false;
}

bool AdsManager::LinkLogoToRect(int position, engine::SceneObject* rectangle, engine::SceneObject* canvas) {
  AudioAd* audio = S()._audioAd.get();
  if (!audio) return false;
  // Tested here so that the refused request does not reach the audio ad at all.
  if (Ads().audioAdPosition.useScreenPositioning) {
    PlenaraLogger::Warn("Audio ad uses screen positioning (useScreenPositioning); linking the logo will not work");
    return false;
  }
  return audio->LinkLogoToRect(position, rectangle, canvas);
}

// The settings flag decides who creates the in-scene ads, the sequence or this call. It is tested
// first, so with the flag set the call is refused even before the sequence has made anything.
bool AdsManager::InitializeInSceneAds(engine::Camera* camera) {
  if (Ads().initializeInSceneAdsOnLoad) {
    PlenaraLogger::Warn(
        "In-scene ads are initialized by the creation sequence (initializeInSceneAdsOnLoad); change the camera with "
        "ChangeInSceneAdsCamera");
    return false;
  }
  if (S()._inSceneAds) {
    PlenaraLogger::Warn("In-scene ads are already initialized");
    return false;
  }
  CreateInSceneAds(camera);
  return true;
}

// The camera's name goes into the log, so null has to be refused first. While no InSceneAds object
// exists the camera is handed straight to the in-scene SDK, if there is one.
void AdsManager::ChangeInSceneAdsCamera(engine::Camera* camera) {
  if (!camera) {
    PlenaraLogger::Error("ChangeInSceneAdsCamera is called without a camera");
    return;
  }
  PlenaraLogger::Info(camera->Object().Name(), " is now the main camera of the in-scene ads");
  if (S()._inSceneAds)
    S()._inSceneAds->ChangeCamera(camera);
  else if (sdk::InSceneSdk* sdk = sdk::InSceneSdk::Instance())
    sdk->SetMainCamera(camera);
}

// The argument is the set here: All (7) passes each of the three tests, while Rewarded (4) passes
// just its own.
void AdsManager::DisableAdType(AdType type) {
  if (HasAll(type, AdType::Banner)) DisableBanner();
  if (HasAll(type, AdType::Rewarded)) DisableRewarded();
  if (HasAll(type, AdType::Interstitial)) DisableInterstitial();
}

void AdsManager::DisableBanner() {
  State& s = S();
  if (!s._banner) return;
  s._banner->Dispose();
  s._banner.reset();
  // Clearing the bit keeps a later run of the sequence from creating the banner again: 7 & ~1 is 7
  // & 6 = 6.
  s._activeAdTypes = s._activeAdTypes & ~AdType::Banner;
}

void AdsManager::DisableInterstitial() {
  State& s = S();
  if (!s._interstitial) return;
  s._interstitial->Dispose();
  s._interstitial.reset();
  s._activeAdTypes = s._activeAdTypes & ~AdType::Interstitial;
}

void AdsManager::DisableRewarded() {
  State& s = S();
  if (!s._rewarded) return;
  s._rewarded->Dispose();
  s._rewarded.reset();
  // Otherwise loads made directly on the SDK would go on raising onRewardedAdLoaded after the
  // object is gone.
  s.rewardedLoaded.Disconnect();
  s._activeAdTypes = s._activeAdTypes & ~AdType::Rewarded;
}

// The getters lend raw pointers, null when there is no object. State keeps the ownership, so do
// not hold one past a disable or a reset.
Interstitial* AdsManager::GetInterstitial() { return S()._interstitial.get(); }
Rewarded* AdsManager::GetRewarded() { return S()._rewarded.get(); }
Banner* AdsManager::GetBanner() { return S()._banner.get(); }
AudioAd* AdsManager::GetAudioAd() { return S()._audioAd.get(); }
InSceneAds* AdsManager::GetInSceneAds() { return S()._inSceneAds.get(); }
bool AdsManager::IsInitializeRequested() { return S()._isInitializeRequested; }

void AdsManager::ResetForTests() {
  State& s = S();
  if (s._interstitial) s._interstitial->Dispose();
  if (s._rewarded) s._rewarded->Dispose();
  if (s._banner) s._banner->Dispose();
  if (s._audioAd) s._audioAd->Dispose();
  s._interstitial.reset();
  s._rewarded.reset();
  s._banner.reset();
  s._audioAd.reset();
  s._inSceneAds.reset();
  s.rewardedLoaded.Disconnect();
  s._isInitializeRequested = false;
  s._activeAdTypes = AdType::All;
  s.onInitialized.Clear();
  s.onRewardedAdLoaded.Clear();
  // These four events are static members of the ad classes, so destroying the objects leaves their
  // handlers attached; they are cleared by name.
  Interstitial::OnBeforeShow.Clear();
  Interstitial::OnAfterShow.Clear();
  Rewarded::OnBeforeShow.Clear();
  Rewarded::OnAfterShow.Clear();
  // A sequence asleep in a wait still holds the old number, say 0 against 1 now, and ends when it
  // wakes.
  ++s.generation;
}

}  // namespace Quorvel

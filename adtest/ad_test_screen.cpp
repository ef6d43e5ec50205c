/*
 * Drives the ads manager by hand and shows what the SDKs report. Two paths feed the labels:
 * Refresh polls each kind's state every frame, while Note records the last event, whether it comes
 * from an SDK signal or from a key press. Key presses go through AdsManager and its ad objects,
 * which exist some time after InitializeAds, so Load, Show, HideBanner and State all ask Created
 * before they touch one. The SDK objects may also appear late, and the two Listen methods
 * therefore run again each frame until they find something to connect to.
 */
#include "adtest/ad_test_screen.h"

#include <cstdio>
#include <utility>

#include "core/scene_index.h"
#include "engine/log.h"
#include "engine/scene_list.h"
#include "engine/ui/label.h"
#include "sdk/audio_logo_ad_unit.h"
#include "sdk/audio_logo_sdk.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_manager.h"
#include "services/audio_ad.h"
#include "services/banner.h"
#include "services/event_tracker.h"
#include "services/interstitial.h"
#include "services/plenara_settings.h"
#include "services/review.h"
#include "services/rewarded.h"

namespace {

using Quorvel::AdsManager;

// Both tables are indexed by the kind's numeric value. kFormats has no entry for AudioLogo, so
// that kind must not be used to index it.
constexpr const char* kNames[] = {"Interstitial", "Rewarded", "Banner", "AudioLogo"};
constexpr sdk::AdFormat kFormats[] = {sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded, sdk::AdFormat::Banner};

// Empty for AudioLogo, which has an API key instead of a unit id; State handles that kind before
// it asks here.
std::string UnitId(AdTestKind kind) {
  const Quorvel::AdSettings& ads = Quorvel::PlenaraSettings::CurrentAdSettings();
  switch (kind) {
    case AdTestKind::Interstitial:
      return ads.AOS_IS_AdUnitID;
    case AdTestKind::Rewarded:
      return ads.AOS_RV_AdUnitID;
    case AdTestKind::Banner:
      return ads.AOS_BN_AdUnitID;
    case AdTestKind::AudioLogo:
      break;
  }
  return {};
}

// Tells whether the manager has made its object for the kind, not whether an ad is loaded. A true
// result is what allows the getters' pointers to be used without a null check elsewhere in this
// code.
bool Created(AdTestKind kind) {
  switch (kind) {
    case AdTestKind::Interstitial:
      return AdsManager::GetInterstitial() != nullptr;
    case AdTestKind::Rewarded:
      return AdsManager::GetRewarded() != nullptr;
    case AdTestKind::Banner:
      return AdsManager::GetBanner() != nullptr;
    case AdTestKind::AudioLogo:
      return AdsManager::GetAudioAd() != nullptr;
  }
  return false;
}

bool AnyCreated() {
  for (AdTestKind kind : kAdTestKinds) {
    if (Created(kind)) return true;
  }
  return false;
}

// Takes Interstitial or Rewarded: any other kind would be asked about as a rewarded ad.
std::string FullscreenState(AdTestKind kind) {
  const sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  if (!sdk) return "no mediation SDK";
  const sdk::AdFormat format = kFormats[static_cast<int>(kind)];
  const std::string unit = UnitId(kind);
  // Checked first, so an ad on screen reads as showing whatever the SDK says about readiness or
  // loading. The match is by format, not by unit id.
  if (const sdk::ShowingAd* showing = sdk->Showing(); showing && showing->format == format) return "showing";
  const bool ready = kind == AdTestKind::Interstitial ? sdk->IsInterstitialReady(unit) : sdk->IsRewardedAdReady(unit);
  if (ready) return "ready";
  if (sdk->IsLoading(format, unit)) return "loading";
  return "not loaded";
}

std::string BannerState() {
  const sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  if (!sdk) return "no mediation SDK";
  const sdk::BannerState* banner = sdk->Banner(UnitId(AdTestKind::Banner));
  if (!banner) return "not loaded";
  // Visibility and fill are separate, so a banner can read "shown, loading" or "hidden, loaded".
  const char* fill = banner->loaded ? "loaded" : banner->loading ? "loading" : "not loaded";
  return std::string(banner->shown ? "shown, " : "hidden, ") + fill;
}

std::string AudioState() {
  // Needs the audio ad to exist, which State has checked. The ad unit inside it can still be null,
  // and that reads as an SDK that has not started.
  const sdk::AudioLogoAdUnit* unit = AdsManager::GetAudioAd()->_adUnit.get();
  if (!unit) return "SDK not started";
  if (unit->Playing()) return "playing";
  return unit->IsAdAvailable() ? "ready" : "loading";
}

// The audio logo in automatic mode plays only after interstitials, and refuses a show by hand.
bool AudioIsAutomatic() {
  const Quorvel::AdSettings& ads = Quorvel::PlenaraSettings::CurrentAdSettings();
  // Both settings are needed: with the switch on and a count of 0 the mode is not automatic.
  return ads.showAudioAdAfterInterstitial && ads.audioAdInterstitialCount > 0;
}

std::string ErrorText(const char* what, const sdk::ErrorInfo& error) {
  return std::string(what) + ": " + std::string(sdk::AdErrorCodeName(error.code));
}

}  // namespace

const char* AdTestKindName(AdTestKind kind) { return kNames[static_cast<int>(kind)]; }

void AdTestScreen::OnCreate() {
  // The manager's event is not owned by this screen, so the callback goes through a handle and the
  // returned token is kept for OnDestroy to remove it.
  const engine::Handle<AdTestScreen> self(this);
  initialized_ = AdsManager::OnInitialized().Add([self] {
    if (AdTestScreen* screen = self.Get()) screen->Refresh();
  });
  ListenToMediation();
  ListenToAudio();
  // The first refresh may find no labels yet; empty handles are skipped and a later frame fills
  // them.
  Refresh();
}

void AdTestScreen::OnDestroy() { AdsManager::OnInitialized().Remove(initialized_); }

void AdTestScreen::OnFrame() {
  // Looks again each frame for an SDK or audio unit that did not exist at creation; once
  // connected, both calls return early.
  ListenToMediation();
  ListenToAudio();
  Refresh();
}

void AdTestScreen::ListenToMediation() {
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  // The flag is set once and guards against repeats: without it every frame would connect another
  // set of handlers and each event would be noted many times.
  if (listeningToMediation_ || !sdk) return;
  listeningToMediation_ = true;
  // The kind is captured by value, so each handler keeps its own after the loop has moved on.
  for (AdTestKind kind : {AdTestKind::Interstitial, AdTestKind::Rewarded, AdTestKind::Banner}) {
    sdk::FormatEvents& e = sdk->Events(kFormats[static_cast<int>(kind)]);
    e.loaded.Connect(this, [this, kind](const std::string&, const sdk::AdInfo& info) {
      Note(kind, "loaded from " + info.networkName);
    });
    e.loadFailed.Connect(this, [this, kind](const std::string&, const sdk::ErrorInfo& error) {
      Note(kind, ErrorText("load failed", error));
    });
    e.displayed.Connect(this, [this, kind](const std::string&, const sdk::AdInfo&) { Note(kind, "displayed"); });
    e.displayFailed.Connect(this, [this, kind](const std::string&, const sdk::ErrorInfo& error, const sdk::AdInfo&) {
      Note(kind, ErrorText("display failed", error));
    });
    e.hidden.Connect(this, [this, kind](const std::string&, const sdk::AdInfo&) { Note(kind, "closed"); });
  }
}

void AdTestScreen::ListenToAudio() {
  Quorvel::AudioAd* audio = AdsManager::GetAudioAd();
  // Compares the unit with the one last listened to. A replacement unit differs and is connected
  // in its turn, while the same unit is left alone. When the old unit has gone, lock() gives null,
  // which also differs from a live unit.
  if (!audio || !audio->_adUnit || audio->_adUnit == audioUnit_.lock()) return;
  audioUnit_ = audio->_adUnit;
  Note(AdTestKind::AudioLogo, "ad unit made");
  audio->_adUnit->onAdImpression.Connect(
      this, [this](const sdk::AudioImpressionData&) { Note(AdTestKind::AudioLogo, "impression"); });
}

void AdTestScreen::Load(AdTestKind kind) {
  if (!Created(kind)) {
    Note(kind, "load refused: not created (initialize the ads)");
    return;
  }
  switch (kind) {
    case AdTestKind::Interstitial:
      AdsManager::GetInterstitial()->LoadInterstitialAd();
      break;
    case AdTestKind::Rewarded:
      AdsManager::GetRewarded()->LoadRewardedAd();
      break;
    case AdTestKind::Banner:
      // For the banner, loading means creating the mediation banner.
      AdsManager::GetBanner()->CreateMediationBanner();
      break;
    case AdTestKind::AudioLogo:
      // The audio-logo SDK loads its next ad by itself after each one.
      Note(kind, "load: the audio-logo SDK loads by itself");
      // Returns instead of breaking, so "load requested" does not replace the note just written.
      return;
  }
  Note(kind, "load requested");
}

void AdTestScreen::Show(AdTestKind kind) {
  if (!Created(kind)) {
    Note(kind, "show refused: not created (initialize the ads)");
    return;
  }
  // Remembers the note count so that events raised inside the show call can be told apart. If it
  // is 7 here and an impression makes it 8, "show requested" is left out and the impression stays
  // visible.
  const int seen = notes_;
  bool shown = true;
  switch (kind) {
    case AdTestKind::Interstitial:
      shown = AdsManager::ShowInterstitial();
      break;
    case AdTestKind::Rewarded: {
      // Our own callback replaces whatever reward the game left waiting, so nothing reaches its
      // rewards handler from here.
      const engine::Handle<AdTestScreen> self(this);
      shown = AdsManager::ShowRewarded([self] {
        if (AdTestScreen* screen = self.Get()) {
          ++screen->rewardsEarned_;
          screen->Note(AdTestKind::Rewarded, "reward earned (test: nothing granted)");
        }
      });
      break;
    }
    case AdTestKind::Banner:
      // No result is read from the banner call, so shown keeps its initial true and the banner is
      // never noted as refused.
      AdsManager::ShowBanner();
      break;
    case AdTestKind::AudioLogo:
      shown = AdsManager::ShowAudioAd();
      break;
  }
  // An event the show raised at once (the audio logo's impression) stays the last one.
  if (!shown)
    Note(kind, "show refused: " + RefusalReason(kind));
  else if (notes_ == seen)
    Note(kind, "show requested");
}

void AdTestScreen::HideBanner() {
  if (!Created(AdTestKind::Banner)) {
    Note(AdTestKind::Banner, "hide refused: not created (initialize the ads)");
    return;
  }
  AdsManager::HideBanner();
  Note(AdTestKind::Banner, "hide requested");
}

void AdTestScreen::InitializeAds() {
  // Guards on the request, not on completion, so a second press while the ads are still starting
  // is answered with a note and starts nothing.
  if (AdsManager::IsInitializeRequested()) {
    NoteService("ads were already initialized");
    return;
  }
  AdsManager::Initialize(Quorvel::AdType::All);
  NoteService("ads initialize requested");
}

void AdTestScreen::RequestReview() {
  if (Quorvel::Review::IsWorking()) {
    NoteService("review refused: one is already running");
    return;
  }
  Quorvel::Review::RequestReview();
  NoteService("review requested");
}

void AdTestScreen::ClearStage10() {
  // The event is sent whether or not the tracker is ready; the note afterwards tells which of the
  // two it was.
  Quorvel::EventTracker::ClearStage(10, "Stage 10");
  NoteService(Quorvel::EventTracker::IsInitialized() ? "stage 10 cleared"
                                                     : "stage 10 sent; the event tracker is not initialized");
}

void AdTestScreen::LogCustomEvent() {
  Quorvel::EventTracker::LogCustomEvent("ad_test_event", {{"screen", "ad test"}, {"kind", "custom"}});
  NoteService(Quorvel::EventTracker::IsInitialized() ? "custom event logged"
                                                     : "custom event: the event tracker is not initialized");
}

void AdTestScreen::BackToGame() {
  const engine::Status changed = engine::SceneList::Of(GetScene()).Load(scene_index::kGame);
  // Just a failure is noted; the status converts to true on success.
  if (!changed) NoteService("back to game failed: " + changed.ErrorMessage());
}

// First explains why a kind has no object yet, then describes the object's ad. Before any request
// the answer is "not created"; after it, a missing id or key is named, and a kind that has one is
// "waiting to be created".
std::string AdTestScreen::State(AdTestKind kind) const {
  if (!Created(kind)) {
    if (!AdsManager::IsInitializeRequested()) return "not created";
    // The sequence skips a type without its id or key; the others come one after another.
    if (kind == AdTestKind::AudioLogo)
      return Quorvel::PlenaraSettings::CurrentAdSettings().AOS_AudioAdApiKey.empty() ? "not created (no API key)"
                                                                                     : "waiting to be created";
    return UnitId(kind).empty() ? "not created (no ad unit id)" : "waiting to be created";
  }
  switch (kind) {
    case AdTestKind::Interstitial:
    case AdTestKind::Rewarded:
      return FullscreenState(kind);
    case AdTestKind::Banner:
      return BannerState();
    case AdTestKind::AudioLogo:
      return AudioState();
  }
  return {};
}

// Causes that the plain state would hide come first: an audio logo in automatic mode may well be
// "ready", and so may an interstitial held back by its interval. Otherwise the state is the
// reason, as in "show refused: not loaded".
std::string AdTestScreen::RefusalReason(AdTestKind kind) const {
  if (kind == AdTestKind::AudioLogo && AudioIsAutomatic()) return "it plays after interstitials (automatic mode)";
  if (kind == AdTestKind::Interstitial && State(kind) == "ready") return "the interstitial interval has not passed";
  return State(kind);
}

std::string AdTestScreen::EventText(AdTestKind kind) const {
  const Row& row = RowOf(kind);
  // A negative time marks a row that has had no event, so 0 counts as a real time.
  if (row.lastEventTime < 0) return "last event: none";
  char at[32];
  // One decimal is kept: 12.34 gives " at 12.3 s".
  std::snprintf(at, sizeof at, " at %.1f s", row.lastEventTime);
  return "last event: " + row.lastEvent + at;
}

// The row is updated before the label, because EventText reads the row back. An event noted before
// the label exists is still kept in the row, where the scene builder's call to EventText can pick
// it up.
void AdTestScreen::Note(AdTestKind kind, std::string event) {
  Row& row = RowOf(kind);
  ++notes_;
  engine::LogInfo("ad test: ", AdTestKindName(kind), ": ", event);
  // The text is moved away here, so the log line has to come before it.
  row.lastEvent = std::move(event);
  row.lastEventTime = Time().realTime;
  if (engine::ui::Label* label = row.event.Get()) label->SetText(EventText(kind));
}

void AdTestScreen::NoteService(std::string what) {
  engine::LogInfo("ad test: ", what);
  if (engine::ui::Label* label = servicesStatus.Get()) label->SetText(std::move(what));
}

void AdTestScreen::Refresh() {
  for (AdTestKind kind : kAdTestKinds) {
    if (engine::ui::Label* label = RowOf(kind).state.Get()) label->SetText("state: " + State(kind));
  }
  if (engine::ui::Label* label = adsStatus.Get()) {
    // One created kind is enough for "initialized", even while others still wait; this is tested
    // first because the request stays true after the objects exist.
    const char* state = AnyCreated()                          ? "initialized"
                        : AdsManager::IsInitializeRequested() ? "initializing"
                                                              : "not initialized";
    label->SetText(std::string("ads manager: ") + state);
  }
}

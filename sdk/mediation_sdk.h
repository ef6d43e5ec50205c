#pragma once
// A stand-in for the ad-mediation SDK, simulated from content/sdk_sim.json: it loads, shows and
// pays for interstitial, rewarded and banner ads, and draws each outcome from a seeded random
// source (scripted outcomes first). One lives on a scene object; `Instance()` reaches it.
//
// Threads, as the real SDK behaves: the initialised event is raised on the SDK's worker thread;
// ad events are raised on the main thread, from the SDK's own frame step. The frame step waits
// for the worker's callback to finish, so a seeded run replays exactly. Due times are on the
// scene's real clock, so tests step frames and headless runs keep virtual time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/signal.h"
#include "sdk/line_writer.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

/// What the SDK tells about one served ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  ///< "INTER", "REWARDED" or "BANNER"
  std::string networkName;
  std::string placement;
  double revenue = 0;  ///< USD for this impression
  std::string ToString() const;
};

struct ErrorInfo {
  AdErrorCode code = AdErrorCode::InternalError;
  int number = 0;
  std::string message;
};

struct Reward {
  std::string label = "coins";
  int amount = 1;
};

struct SdkConfiguration {
  std::string countryCode = "ZZ";
};

/// Events of one format, raised on the main thread.
struct FormatEvents {
  engine::Signal<const std::string&, const AdInfo&> loaded;
  engine::Signal<const std::string&, const ErrorInfo&> loadFailed;
  engine::Signal<const std::string&, const AdInfo&> displayed;
  engine::Signal<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
  engine::Signal<const std::string&, const AdInfo&> hidden;
  engine::Signal<const std::string&, const AdInfo&> revenuePaid;
  engine::Signal<const std::string&, const Reward&, const AdInfo&> receivedReward;  ///< rewarded only
};

/// One banner unit: created at a position, loaded and refreshed by the SDK, shown or hidden.
struct BannerState {
  int position = 7;  ///< the SDK's banner positions, TopLeft 0 .. BottomRight 8
  bool shown = false;
  bool loaded = false;  ///< an ad has filled it; only then the strip is drawn
  bool loading = true;
  double due = 0;  ///< real seconds of the next load or refresh
  std::string networkName;
  int refreshes = 0;  ///< loads that filled, the first one included
};

/// One ad on screen, as the test ad view shows it.
struct ShowingAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  AdInfo info;
  ViewOutcome outcome = ViewOutcome::Watch;
  double startedAt = 0;  ///< real seconds
  float length = 15;
  float skipTime = 5;
  bool rewardEarned = false;
  bool personalised = false;
  float Elapsed(double now) const { return static_cast<float>(now - startedAt); }
  /// Interstitials can be closed after the skip time, rewarded ads at once.
  bool CanClose(double now) const;
};

class MediationSdk : public engine::Component {
 public:
  /// Local extra parameter keys for header-bidding answers.
  static constexpr const char* kHeaderBiddingResponseKey = "hb_bid_response";
  static constexpr const char* kHeaderBiddingErrorKey = "hb_bid_error";

  MediationSdk(MediationSim sim, std::uint64_t seed, std::filesystem::path dataFolder);
  ~MediationSdk() override;

  static MediationSdk* Instance();

  // Set-up.
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  /// Starts the initialisation; the initialised event follows after the configured latency.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  /// Raised once on the SDK's worker thread.
  engine::Signal<const SdkConfiguration&> onSdkInitialized;

  // Consent.
  void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
  void SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }
  void SetIsAgeRestrictedUser(bool restricted) { ageRestricted_ = restricted; }
  bool HasUserConsent() const { return hasUserConsent_; }
  bool DoNotSell() const { return doNotSell_; }
  bool IsAgeRestrictedUser() const { return ageRestricted_; }
  /// Ads are personalised only with consent and without do-not-sell.
  bool Personalised() const { return hasUserConsent_ && !doNotSell_ && !ageRestricted_; }

  // Full-screen formats by ad unit id.
  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdFormat::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {}) {
    Show(AdFormat::Interstitial, adUnitId, placement, customData);
  }
  void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key, std::string value) {
    extras_[{AdFormat::Interstitial, adUnitId}][key] = std::move(value);
  }
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                      const std::string& customData = {}) {
    Show(AdFormat::Rewarded, adUnitId, placement, customData);
  }
  void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key, std::string value) {
    extras_[{AdFormat::Rewarded, adUnitId}][key] = std::move(value);
  }
  void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key, std::string value) {
    extras_[{AdFormat::Banner, adUnitId}][key] = std::move(value);
  }
  void SetLocalExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key, std::string value) {
    extras_[{format, adUnitId}][key] = std::move(value);
  }
  /// The local extra parameter last set, or empty.
  std::string LocalExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key) const;

  // Banners by ad unit id. A banner loads at once and refreshes every adLength seconds of its
  // format; every fill while shown pays. Creating a unit that exists replaces it.
  void CreateBanner(const std::string& adUnitId, int position);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  void DestroyBanner(const std::string& adUnitId);
  /// The unit's banner, or nothing before its creation and after its destruction.
  const BannerState* Banner(const std::string& adUnitId) const;
  /// Banners created so far.
  int BannerCreates() const { return bannerCreates_; }

  FormatEvents& Events(AdFormat format) { return events_[static_cast<int>(format)]; }
  FormatEvents& Interstitials() { return Events(AdFormat::Interstitial); }
  FormatEvents& RewardedAds() { return Events(AdFormat::Rewarded); }
  FormatEvents& Banners() { return Events(AdFormat::Banner); }

  /// The ad on screen, or nothing.
  const ShowingAd* Showing() const { return showing_ ? &*showing_ : nullptr; }
  /// The player closes the ad on screen (the close button, Esc); refused before it may close.
  bool CloseShowingAd();
  /// Headless: an ad on screen ends by itself (watched or closed early, as drawn).
  bool autoEndAds = false;
  /// Offline: every load fails with the network error.
  bool offline = false;

  /// A load of the unit is on its way (requested, neither filled nor failed yet).
  bool IsLoading(AdFormat format, const std::string& adUnitId) const;
  /// Loads requested so far, per format (a load of a unit already loading or ready is ignored).
  int LoadRequests(AdFormat format) const { return loadRequests_[static_cast<int>(format)]; }
  LineWriter& Lines() { return lines_; }
  /// The simulation settings, scripts as far as not used up yet.
  const MediationSim& Sim() const { return sim_; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  enum class UnitState { Idle, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Idle;
    double due = 0;
    AdInfo info;
  };
  using UnitKey = std::pair<AdFormat, std::string>;

  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement, const std::string& customData);
  void FinishLoad(const UnitKey& key, Unit& unit);
  void StepShowing();
  void EndShowing(bool rewardAfterHidden);
  ViewOutcome DrawView(const FormatSim& f);
  void StepBanners();
  void Pause();
  void Resume();
  double Now() const;

  MediationSim sim_;
  engine::Random rng_;
  engine::Random bannerRng_;  // banners draw apart, so they leave the full-screen outcomes as they were
  LineWriter lines_;
  std::string sdkKey_;
  bool hasUserConsent_ = false, doNotSell_ = false, ageRestricted_ = false;
  bool initStarted_ = false, initialized_ = false;
  double initDue_ = 0;
  FormatEvents events_[3];
  std::map<UnitKey, Unit> units_;
  std::map<UnitKey, std::map<std::string, std::string>> extras_;
  std::optional<ShowingAd> showing_;
  engine::Handle<engine::SceneObject> view_;
  std::vector<std::pair<UnitKey, ErrorInfo>> pendingDisplayFailures_;
  std::map<std::string, BannerState> banners_;
  std::map<std::string, engine::Handle<engine::SceneObject>> bannerViews_;
  int bannerCreates_ = 0;
  int loadRequests_[3] = {0, 0, 0};
  float savedTimeScale_ = 1;
  std::int64_t shows_ = 0;
};

}  // namespace sdk

/*
 * Simulates ad mediation on the scene's real clock. Load only marks a unit as Loading with a due
 * time; a later OnFrame calls FinishLoad, which makes it Ready or Idle again and raises the event.
 * Show uses up a Ready unit, pauses the game and fills showing_, which StepShowing or
 * CloseShowingAd ends through EndShowing. Banners are kept apart in banners_ and advanced by
 * StepBanners. Outcomes come from the scripts in sim_ first, then from seeded generators, so the
 * order of draws shapes a run.
 */
#include "sdk/mediation_sdk.h"

#include <sstream>
#include <thread>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "sdk/alderbank_ads.h"
#include "sdk/test_ad_view.h"
#include "sdk/test_banner_view.h"

namespace sdk {
namespace {

// The latest object to run OnCreate. OnDestroy and the destructor clear it only if it still points
// at their own object, so an older one going away leaves a newer one in place.
MediationSdk* gInstance = nullptr;

ErrorInfo MakeError(AdErrorCode code) {
  return ErrorInfo{code, AdErrorCodeNumber(code), std::string(AdErrorCodeName(code))};
}

// The script first, then the format's fill rate and failure weights.
ScriptedLoad DrawLoad(const FormatSim& f, std::deque<ScriptedLoad>& script, engine::Random& rng) {
  if (!script.empty()) {
    ScriptedLoad s = script.front();
    script.pop_front();
    return s;
  }
  if (rng.Value() < f.fillRate) return {true, AdErrorCode::NoFill};
  float total = 0;
  for (const auto& [code, weight] : f.failures) total += weight;
  // Picks a code in proportion to its weight by walking r down the list. With weights 3 and 1 the
  // total is 4: r = 3.5 is not below 3, becomes 0.5, and is below 1, so the second code is
  // returned.
  float r = rng.Range(0.0f, total);
  for (const auto& [code, weight] : f.failures) {
    if (r < weight) return {false, code};
    r -= weight;
  }
  return {false, f.failures.back().first};
}

}  // namespace

std::string AdInfo::ToString() const {
  std::ostringstream out;
  out << "[AdInfo adUnitIdentifier: " << adUnitIdentifier << ", adFormat: " << adFormat
      << ", networkName: " << networkName << ", placement: " << placement << ", revenue: " << revenue << "]";
  return out.str();
}

bool ShowingAd::CanClose(double now) const { return format == AdFormat::Rewarded || Elapsed(now) >= skipTime; }

// One seed fixes both random streams: seed 1 gives the banners 1 * 6151 + 3 = 6154. The unsigned
// product wraps on overflow, so large seeds are fine.
MediationSdk::MediationSdk(MediationSim sim, std::uint64_t seed, std::filesystem::path dataFolder)
    : sim_(std::move(sim)), rng_(seed), bannerRng_(seed * 6151 + 3), lines_(dataFolder, "mediation") {}

MediationSdk::~MediationSdk() {
  if (gInstance == this) gInstance = nullptr;
}

MediationSdk* MediationSdk::Instance() { return gInstance; }

void MediationSdk::OnCreate() { gInstance = this; }

void MediationSdk::OnDestroy() {
  // Gone in the middle of an ad (the scene closing): give the game its time back, and nothing
  // more, since the other objects may be going too.
  if (showing_) GetScene().GetClock().timeScale = savedTimeScale_;
  showing_.reset();
  banners_.clear();
  if (gInstance == this) gInstance = nullptr;
}

double MediationSdk::Now() const { return GetScene().GetClock().realTime; }

void MediationSdk::InitializeSdk() {
  if (initStarted_) return;
  initStarted_ = true;
  initDue_ = Now() + sim_.initLatency;
}

std::string MediationSdk::LocalExtraParameter(AdFormat format, const std::string& adUnitId,
                                              const std::string& key) const {
  auto unit = extras_.find({format, adUnitId});
  if (unit == extras_.end()) return {};
  auto value = unit->second.find(key);
  return value == unit->second.end() ? std::string() : value->second;
}

void MediationSdk::Load(AdFormat format, const std::string& adUnitId) {
  Unit& unit = units_[{format, adUnitId}];
  if (unit.state != UnitState::Idle) return;
  ++loadRequests_[static_cast<int>(format)];
  const FormatSim& f = sim_.Format(format);
  unit.state = UnitState::Loading;
  // The latency is drawn at the request, so the order of Load calls is part of a seeded run. With
  // a range of 1 to 3 and Now() at 10, the load falls due between 11 and 13.
  unit.due = Now() + rng_.Range(f.loadLatency.first, f.loadLatency.second);
}

bool MediationSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  auto it = units_.find({format, adUnitId});
  return it != units_.end() && it->second.state == UnitState::Ready;
}

bool MediationSdk::IsLoading(AdFormat format, const std::string& adUnitId) const {
  auto it = units_.find({format, adUnitId});
  return it != units_.end() && it->second.state == UnitState::Loading;
}

// A scripted view goes to whichever full-screen format is shown next. Otherwise one draw is cut
// into bands: with displayFailRate 0.1 and closeEarlyRate 0.2, r = 0.05 fails, 0.25 closes early
// and 0.5 is watched. RewardAfterHidden can come only from the script.
ViewOutcome MediationSdk::DrawView(const FormatSim& f) {
  if (!sim_.scriptedViews.empty()) {
    ViewOutcome v = sim_.scriptedViews.front();
    sim_.scriptedViews.pop_front();
    return v;
  }
  const float r = rng_.Value();
  if (r < f.displayFailRate) return ViewOutcome::DisplayFail;
  if (r < f.displayFailRate + f.closeEarlyRate) return ViewOutcome::CloseEarly;
  return ViewOutcome::Watch;
}

void MediationSdk::FinishLoad(const UnitKey& key, Unit& unit) {
  const auto [format, adUnitId] = key;
  const FormatSim& f = sim_.Format(format);
  // Drawn before the offline check, so an offline load uses up the same script entry and random
  // numbers as an online one.
  ScriptedLoad result = DrawLoad(f, sim_.scriptedLoads, rng_);
  if (offline) result = {false, AdErrorCode::NetworkError};
  const std::string network = f.networks[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(f.networks.size())))];
  nlohmann::json line{{"event", "load"}, {"t", Now()}, {"format", AdFormatName(format)}, {"adUnitId", adUnitId}};
  if (!result.fill) {
    // Must be set before the event: Load ignores a unit that is not Idle, and a loadFailed
    // listener may ask again at once.
    unit.state = UnitState::Idle;
    line["result"] = "error";
    line["error"] = AdErrorCodeName(result.error);
    lines_.Write(line);
    Events(format).loadFailed.Emit(adUnitId, MakeError(result.error));
    return;
  }
  unit.state = UnitState::Ready;
  unit.info = AdInfo{adUnitId, std::string(AdFormatName(format)), network, "", f.revenue};
  line["result"] = "fill";
  line["network"] = network;
  lines_.Write(line);
  Events(format).loaded.Emit(adUnitId, unit.info);
}

void MediationSdk::Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
                        const std::string&) {
  const UnitKey key{format, adUnitId};
  if (showing_) {
    // Refusals wait in this list for OnFrame, so displayFailed is not raised inside the caller's
    // own Show. Both refusals leave the unit as it was.
    pendingDisplayFailures_.push_back({key, MakeError(AdErrorCode::AlreadyShowing)});
    return;
  }
  if (!IsReady(format, adUnitId)) {
    pendingDisplayFailures_.push_back({key, MakeError(AdErrorCode::NotReady)});
    return;
  }
  Unit& unit = units_[key];
  unit.state = UnitState::Idle;  // a shown ad is used up; the next load fetches another
  const FormatSim& f = sim_.Format(format);
  ShowingAd ad;
  ad.format = format;
  ad.adUnitId = adUnitId;
  ad.info = unit.info;
  ad.info.placement = placement;
  ad.outcome = DrawView(f);
  ad.startedAt = Now();
  ad.length = f.adLength;
  ad.skipTime = f.skipTime;
  // This network's own SDK decides when its interstitials may close.
  if (format == AdFormat::Interstitial && ad.info.networkName == AlderbankAds::kNetworkName)
    ad.skipTime = AlderbankAds::InterstitialSkipTime(ad.length);
  ad.personalised = Personalised();
  nlohmann::json line{{"event", "show"},
                      {"t", Now()},
                      {"format", AdFormatName(format)},
                      {"adUnitId", adUnitId},
                      {"network", ad.info.networkName},
                      {"outcome", ViewOutcomeName(ad.outcome)},
                      {"personalised", ad.personalised}};
  lines_.Write(line);
  if (ad.outcome == ViewOutcome::DisplayFail) {
    // The unit is already Idle, so a failed display costs the loaded ad. The game is not paused,
    // and no impression or revenue is logged.
    pendingDisplayFailures_.push_back({key, MakeError(AdErrorCode::InternalError)});
    return;
  }
  ++shows_;
  showing_ = ad;
  Pause();
  engine::SceneObject& view = GetScene().CreateObject("TestAd");
  view.KeepAcrossScenes();  // the device's layer: an ad open at a scene change stays open
  view.AddComponent<TestAdView>();
  view_ = view.Self();
  const AdInfo info = ad.info;
  lines_.Write({{"event", "impression"},
                {"t", Now()},
                {"format", info.adFormat},
                {"adUnitId", adUnitId},
                {"network", info.networkName},
                {"placement", info.placement}});
  lines_.Write({{"event", "revenue"},
                {"t", Now()},
                {"format", info.adFormat},
                {"adUnitId", adUnitId},
                {"network", info.networkName},
                {"placement", info.placement},
                {"revenue", info.revenue},
                {"currency", "USD"}});
  Events(format).displayed.Emit(adUnitId, info);
  Events(format).revenuePaid.Emit(adUnitId, info);
}

void MediationSdk::CreateBanner(const std::string& adUnitId, int position) {
  // The old banner goes first, because overwriting its entry in bannerViews_ below would lose the
  // handle needed to destroy its view object.
  if (banners_.count(adUnitId)) DestroyBanner(adUnitId);
  const FormatSim& f = sim_.Format(AdFormat::Banner);
  BannerState banner;
  banner.position = position;
  banner.due = Now() + bannerRng_.Range(f.loadLatency.first, f.loadLatency.second);
  banners_[adUnitId] = banner;
  ++bannerCreates_;
  ++loadRequests_[static_cast<int>(AdFormat::Banner)];
  lines_.Write({{"event", "banner-create"}, {"t", Now()}, {"adUnitId", adUnitId}, {"position", position}});
  engine::SceneObject& view = GetScene().CreateObject("TestBanner", &Object());
  view.AddComponent<TestBannerView>(adUnitId);
  bannerViews_[adUnitId] = view.Self();
}

void MediationSdk::ShowBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) {
    engine::LogWarning("mediation: ShowBanner for ", adUnitId, ", which has no banner; nothing shown");
    return;
  }
  // Only sets a flag, and may come before the first fill. Payment waits for a fill: a banner
  // filled at 10 with adLength 30 and shown at 12 first pays at the refresh at 40.
  it->second.shown = true;
  lines_.Write({{"event", "banner-show"}, {"t", Now()}, {"adUnitId", adUnitId}});
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  // Refreshes go on while hidden; StepBanners just leaves out the revenue.
  it->second.shown = false;
  lines_.Write({{"event", "banner-hide"}, {"t", Now()}, {"adUnitId", adUnitId}});
}

void MediationSdk::DestroyBanner(const std::string& adUnitId) {
  if (!banners_.erase(adUnitId)) return;
  if (auto view = bannerViews_.find(adUnitId); view != bannerViews_.end()) {
    if (engine::SceneObject* object = view->second.Get()) GetScene().Destroy(*object);
    bannerViews_.erase(view);
  }
  lines_.Write({{"event", "banner-destroy"}, {"t", Now()}, {"adUnitId", adUnitId}});
}

// The pointer leads into banners_ and holds until this unit's entry is erased, by DestroyBanner, a
// repeated CreateBanner or OnDestroy. Changes to other units do not move it.
const BannerState* MediationSdk::Banner(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it == banners_.end() ? nullptr : &it->second;
}

// Loads and refreshes: each fill while shown is an impression that pays; a failed load (first
// or refresh) is reported and ends the banner's loading until it is created again.
void MediationSdk::StepBanners() {
  const double now = Now();
  const FormatSim& f = sim_.Format(AdFormat::Banner);
  std::vector<std::pair<std::string, ErrorInfo>> failed;
  std::vector<std::pair<std::string, AdInfo>> loaded, paid;
  for (auto& [id, banner] : banners_) {
    if (!banner.loading || now < banner.due) continue;
    ScriptedLoad result = DrawLoad(f, sim_.scriptedBannerLoads, bannerRng_);
    if (offline) result = {false, AdErrorCode::NetworkError};
    nlohmann::json line{{"event", "load"}, {"t", now}, {"format", "BANNER"}, {"adUnitId", id}};
    if (!result.fill) {
      // Ends the refreshes, but loaded and networkName stay, so a failed refresh keeps the earlier
      // ad.
      banner.loading = false;
      line["result"] = "error";
      line["error"] = AdErrorCodeName(result.error);
      lines_.Write(line);
      failed.push_back({id, MakeError(result.error)});
      continue;
    }
    banner.networkName = f.networks[static_cast<std::size_t>(bannerRng_.Range(0, static_cast<int>(f.networks.size())))];
    banner.loaded = true;
    ++banner.refreshes;
    // Counted from this frame, not from the old due time: due at 40 but reached at 40.1, with
    // adLength 30, gives 70.1.
    banner.due = now + f.adLength;
    line["result"] = "fill";
    line["network"] = banner.networkName;
    lines_.Write(line);
    const AdInfo info{id, "BANNER", banner.networkName, "", f.revenue};
    loaded.push_back({id, info});
    if (banner.shown) {
      lines_.Write({{"event", "revenue"},
                    {"t", now},
                    {"format", "BANNER"},
                    {"adUnitId", id},
                    {"network", info.networkName},
                    {"revenue", info.revenue},
                    {"currency", "USD"}});
      paid.push_back({id, info});
    }
  }
  // Raised after the walk: a listener may create or destroy banners.
  FormatEvents& events = Banners();
  for (const auto& [id, error] : failed) events.loadFailed.Emit(id, error);
  for (const auto& [id, info] : loaded) events.loaded.Emit(id, info);
  for (const auto& [id, info] : paid) events.revenuePaid.Emit(id, info);
}

// Must run once per ad: a second call before Resume would save the 0 set here, and the game would
// stay stopped. Show ensures this by refusing while showing_ is set. The ad still advances, as it
// is timed by realTime.
void MediationSdk::Pause() {
  engine::Clock& clock = GetScene().GetClock();
  savedTimeScale_ = clock.timeScale;
  clock.timeScale = 0;
  GetScene().SetFocus(false);
}

void MediationSdk::Resume() {
  GetScene().GetClock().timeScale = savedTimeScale_;
  GetScene().SetFocus(true);
}

// A rewarded ad may close at once, but the reward is lost unless StepShowing has set rewardEarned:
// with length 15, closing at 8 raises hidden alone.
bool MediationSdk::CloseShowingAd() {
  if (!showing_ || !showing_->CanClose(Now())) return false;
  EndShowing(showing_->outcome == ViewOutcome::RewardAfterHidden);
  return true;
}

void MediationSdk::EndShowing(bool rewardAfterHidden) {
  // A copy, because showing_ is emptied before the events. A hidden listener can then call Show
  // without being refused, and the late reward below still names the ad that ended.
  const ShowingAd ad = *showing_;
  showing_.reset();
  if (engine::SceneObject* view = view_.Get()) GetScene().Destroy(*view);
  view_ = {};
  Resume();
  lines_.Write({{"event", "hidden"},
                {"t", Now()},
                {"format", AdFormatName(ad.format)},
                {"adUnitId", ad.adUnitId},
                {"rewarded", ad.rewardEarned}});
  FormatEvents& events = Events(ad.format);
  events.hidden.Emit(ad.adUnitId, ad.info);
  if (rewardAfterHidden && ad.rewardEarned) events.receivedReward.Emit(ad.adUnitId, Reward{}, ad.info);
}

void MediationSdk::StepShowing() {
  ShowingAd& ad = *showing_;
  const float elapsed = ad.Elapsed(Now());
  if (ad.format == AdFormat::Rewarded && !ad.rewardEarned && elapsed >= ad.length) {
    ad.rewardEarned = true;
    if (ad.outcome != ViewOutcome::RewardAfterHidden) {
      // Copies, since a listener may close the ad and so destroy the strings inside it.
      // RewardAfterHidden skips this event and leaves the reward to EndShowing.
      const std::string id = ad.adUnitId;
      const AdInfo info = ad.info;
      Events(AdFormat::Rewarded).receivedReward.Emit(id, Reward{}, info);
      if (!showing_) return;
    }
  }
  if (!autoEndAds) return;
  // With skipTime 5 and length 15, a CloseEarly ad ends at 5, so a rewarded one pays nothing; the
  // other outcomes run to 15.
  const bool closeEarly = ad.outcome == ViewOutcome::CloseEarly && elapsed >= ad.skipTime;
  if (closeEarly || elapsed >= ad.length) EndShowing(ad.outcome == ViewOutcome::RewardAfterHidden);
}

void MediationSdk::OnFrame() {
  if (initStarted_ && !initialized_ && Now() >= initDue_) {
    initialized_ = true;
    // The callback runs on the worker; the frame waits for it so the run stays reproducible.
    std::thread worker([this] { onSdkInitialized.Emit(SdkConfiguration{}); });
    // A listener that waits for the main thread would hang the run, since the main thread is
    // blocked here.
    worker.join();
  }
  // Taken out of the member first: if a listener calls Show and is refused, the new failure joins
  // a fresh list for the next frame, not the one being walked.
  auto failures = std::move(pendingDisplayFailures_);
  pendingDisplayFailures_.clear();
  for (const auto& [key, error] : failures) {
    AdInfo info{key.second, std::string(AdFormatName(key.first)), "", "", 0};
    Events(key.first).displayFailed.Emit(key.second, error, info);
  }
  const double now = Now();
  for (auto& [key, unit] : units_) {
    // Listeners may request further units from here; inserting into a std::map leaves the walk's
    // iterators valid.
    if (unit.state == UnitState::Loading && now >= unit.due) FinishLoad(key, unit);
  }
  StepBanners();
  if (showing_) StepShowing();
}

}  // namespace sdk

/*
 * Moves one ad unit through a cycle kept in four flags: loading, available, playing, then loading
 * again, until disposal ends it. Step makes the changes that depend on time, ShowAd and CloseAd
 * make the rest, and the shows, closes and load answers each leave a line in the SDK's log.
 * Settings, clock, random draws and scene all come through the SDK reference, so the SDK must stay
 * alive until Dispose has run.
 */
#include "sdk/audio_logo_ad_unit.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "sdk/audio_logo_sdk.h"
#include "sdk/test_audio_logo_view.h"

namespace sdk {

std::string_view AudioAdUnitTypeName(AudioAdUnitType type) {
  switch (type) {
    case AudioAdUnitType::AudioLogo:
      break;
  }
  // Both the break above and a value outside the list end here, so a string comes back in either
  // case.
  return "AudioLogo";
}

AudioLogoAdUnit::AudioLogoAdUnit(AudioLogoSdk& sdk, AudioAdUnitType type, std::string placementId)
    : sdk_(sdk), type_(type), placementId_(std::move(placementId)) {
  StartLoad(sdk_.Now());
}

float AudioLogoAdUnit::Length() const { return sdk_.Sim().adLength; }

void AudioLogoAdUnit::SetLogoPlacement(int anchor, int offsetX, int offsetY, int size) {
  placement_ = {anchor, offsetX, offsetY, size};
}

// Sets the time at which Step takes the answer. With a latency of 1 to 3 and now at 10, that is
// between 11 and 13.
void AudioLogoAdUnit::StartLoad(double now) {
  const auto [low, high] = sdk_.Sim().loadLatency;
  loading_ = true;
  available_ = false;
  loadDue_ = now + sdk_.Rng().Range(low, high);
}

void AudioLogoAdUnit::ShowAd() {
  if (!IsAdAvailable()) {
    engine::LogWarning("audio logo: ShowAd on ", placementId_, " without an available ad; nothing plays");
    return;
  }
  playing_ = true;
  // The ad is spent before the signal goes out, so a handler that calls ShowAd again is refused.
  available_ = false;
  played_ = 0;
  ++shows_;
  PlaceLogo();
  const AudioImpressionData data{sdk_.Sim().revenue, placementId_, std::string(AudioAdUnitTypeName(type_))};
  sdk_.Lines().Write({{"event", "show"}, {"t", sdk_.Now()}, {"placementId", placementId_}});
  sdk_.Lines().Write({{"event", "impression"},
                      {"t", sdk_.Now()},
                      {"placementId", placementId_},
                      {"adUnitType", data.adUnitType},
                      {"revenue", data.revenue}});
  onAdImpression.Emit(data);
}

void AudioLogoAdUnit::CloseAd() {
  if (!playing_) return;
  playing_ = false;
  if (engine::SceneObject* logo = logo_.Get()) sdk_.GetScene().Destroy(*logo);
  logo_ = {};
  sdk_.Lines().Write({{"event", "close"}, {"t", sdk_.Now()}, {"placementId", placementId_}, {"played", played_}});
  // A closed ad makes way for the next load at once, whether it ran to its end or was stopped
  // early.
  if (!disposed_) StartLoad(sdk_.Now());
}

void AudioLogoAdUnit::LinkLogoToRect(engine::SceneObject* rectangle, engine::SceneObject*, int position,
                                     bool flexibleSize) {
  if (disposed_) return;  // its SDK may be gone
  if (!rectangle) {
    engine::LogWarning("audio logo: LinkLogoToRect without a rectangle; the logo keeps its screen place");
    return;
  }
  linkedRect_ = rectangle->Self();
  linkedPosition_ = position;
  flexibleSize_ = flexibleSize;
  sdk_.Lines().Write({{"event", "link"}, {"t", sdk_.Now()}, {"rect", rectangle->Name()}, {"position", position}});
  // Moves the logo of a running ad to the new rectangle; played_ is untouched, so the ad goes on
  // from where it was.
  if (playing_) PlaceLogo();
}

// The logo of the playing ad, under the linked rectangle while it lives, else on its own root.
void AudioLogoAdUnit::PlaceLogo() {
  if (engine::SceneObject* old = logo_.Get()) sdk_.GetScene().Destroy(*old);
  engine::SceneObject* rect = linkedRect_.Get();
  engine::SceneObject& logo =
      sdk_.GetScene().CreateObject(TestAudioLogoView::kName, rect ? rect : &sdk_.MainThreadObject());
  logo.AddComponent<TestAudioLogoView>(rect != nullptr, placement_, linkedPosition_, flexibleSize_);
  logo_ = logo.Self();
}

void AudioLogoAdUnit::Step(double now, float dt, bool paused) {
  if (disposed_) return;
  // Loads come due even while paused; only playback stands still. An empty answer at 10, with
  // length 8 and a latency of 2, is next due at 20.
  if (loading_ && now >= loadDue_) {
    loading_ = false;
    available_ = sdk_.Rng().Value() < sdk_.Sim().fillRate;
    sdk_.Lines().Write({{"event", "load"}, {"t", now}, {"placementId", placementId_}, {"fill", available_}});
    // An empty answer is asked again later, as the SDK keeps its units filled by itself.
    if (!available_) StartLoad(now + Length());
  }
  if (!playing_) return;
  if (!paused) played_ += dt;
  // The logo can vanish with its rectangle; the ad then still counts its time and closes as usual.
  if (auto* view = logo_.Get() ? logo_.Get()->GetComponent<TestAudioLogoView>() : nullptr)
    view->SetProgress(played_ / Length(), paused);
  if (played_ >= Length()) CloseAd();
}

void AudioLogoAdUnit::Dispose() {
  if (disposed_) return;
  CloseAd();
  disposed_ = true;
  // CloseAd ran with disposed_ still false and may have started a load, which is dropped here.
  loading_ = available_ = false;
}

}  // namespace sdk

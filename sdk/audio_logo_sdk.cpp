/*
 * Runs the SDK's start, its pause state and its ad units from the component's frame. Initialize
 * only notes a due time; OnFrame later settles the outcome, emits one of the two signals, and then
 * steps the units. Units can be created only after a successful start. They belong to the caller
 * and are held here by weak pointers, so they can outlive this component, which disposes them when
 * it is destroyed.
 */
#include "sdk/audio_logo_sdk.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace sdk {
namespace {

AudioLogoSdk* gInstance = nullptr;

}  // namespace

AudioLogoSdk::AudioLogoSdk(AudioLogoSim sim, std::uint64_t seed, std::filesystem::path dataFolder)
    : sim_(std::move(sim)), rng_(seed), lines_(dataFolder, "audio_logo") {}

AudioLogoSdk::~AudioLogoSdk() {
  // Cleared only by the current holder, so an older instance that goes away late does not unset a
  // newer one.
  if (gInstance == this) gInstance = nullptr;
}

AudioLogoSdk* AudioLogoSdk::Instance() { return gInstance; }

void AudioLogoSdk::OnCreate() { gInstance = this; }

void AudioLogoSdk::OnDestroy() {
  for (auto& weak : units_) {
    // Closing a playing ad needs the scene and the line writer, so units are disposed here, while
    // both can still be reached.
    if (auto unit = weak.lock()) unit->Dispose();
  }
  units_.clear();
  if (gInstance == this) gInstance = nullptr;
}

double AudioLogoSdk::Now() const { return GetScene().GetClock().realTime; }

void AudioLogoSdk::Initialize(const std::string& apiKey, const std::string& storeId) {
  if (initStarted_) {
    engine::LogWarning("audio logo: Initialize called again; the first start goes on");
    return;
  }
  initStarted_ = true;
  initDue_ = Now() + sim_.initLatency;
  // The key is the app's own; only whether one was given is written.
  lines_.Write({{"event", "initialize"}, {"t", Now()}, {"hasKey", !apiKey.empty()}, {"storeId", storeId}});
}

std::shared_ptr<AudioLogoAdUnit> AudioLogoSdk::CreateAdUnit(AudioAdUnitType type) {
  if (!initialized_) {
    engine::LogWarning("audio logo: CreateAdUnit before the SDK is initialised; no unit");
    return nullptr;
  }
  auto unit = std::make_shared<AudioLogoAdUnit>(*this, type, "audio-logo-" + std::to_string(++unitCount_));
  // Only the caller's pointer keeps the unit alive; once it is dropped, OnFrame removes the entry.
  units_.push_back(unit);
  return unit;
}

engine::SceneObject& AudioLogoSdk::MainThreadObject() {
  // Made on first use, and made again if the earlier object has been destroyed.
  if (engine::SceneObject* object = mainThreadObject_.Get()) return *object;
  engine::SceneObject& object = GetScene().CreateObject("AudioLogoMainThread", &Object());
  mainThreadObject_ = object.Self();
  return object;
}

void AudioLogoSdk::SetGdprConsent(bool consent, std::string tcString) {
  gdprConsent_ = consent;
  tcString_ = std::move(tcString);
}

void AudioLogoSdk::SetDoNotSell(bool doNotSell, std::string ccpaString) {
  doNotSell_ = doNotSell;
  ccpaString_ = std::move(ccpaString);
}

void AudioLogoSdk::SetIsChildDirected(bool childDirected) { childDirected_ = childDirected; }

void AudioLogoSdk::OnApplicationPause(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  lines_.Write({{"event", paused ? "pause" : "resume"}, {"t", Now()}});
}

void AudioLogoSdk::OnFrame() {
  const double now = Now();
  if (initStarted_ && !initEnded_ && now >= initDue_) {
    // Set before either signal, so the outcome is told once. A failed start is final, as
    // initStarted_ stays set and Initialize then refuses.
    initEnded_ = true;
    if (sim_.initialization == SdkInitOutcome::Succeed) {
      // Set before the signal, so a handler can call CreateAdUnit at once; such a unit gets its
      // first step in this same frame.
      initialized_ = true;
      lines_.Write({{"event", "initialized"}, {"t", now}});
      onInitializationFinished.Emit();
    } else {
      const AudioLogoError error{sim_.initialization == SdkInitOutcome::Throw ? 500 : 401,
                                 sim_.initialization == SdkInitOutcome::Throw ? "internal error" : "invalid API key"};
      lines_.Write({{"event", "initialization-failed"}, {"t", now}, {"code", error.code}});
      onInitializationFailed.Emit(error);
    }
  }
  const float dt = GetScene().GetClock().realDeltaTime;
  for (std::size_t i = 0; i < units_.size();) {
    if (auto unit = units_[i].lock()) {
      unit->Step(now, dt, paused_);
      ++i;
    } else {
      // The index stays put after an erase, because the next unit moves into the gap. With A, a
      // dead entry and C, C is stepped at index 1.
      units_.erase(units_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace sdk

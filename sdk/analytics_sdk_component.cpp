/*
 * Runs the simulated start of the analytics SDK. Configure sets the behaviour that later
 * constructors copy, Initialize sets the due time, and OnFrame ends the start once, as ready or
 * failed.
 */
#include "sdk/analytics_sdk_component.h"

#include <thread>

#include "engine/log.h"
#include "engine/scene.h"
#include "sdk/analytics_sdk.h"

namespace sdk {
namespace {
AnalyticsSdkComponent* gInstance = nullptr;
AnalyticsSim gSim;
}  // namespace

void AnalyticsSdkComponent::Configure(AnalyticsSim sim) { gSim = sim; }

AnalyticsSdkComponent::AnalyticsSdkComponent() : sim_(gSim) {}

AnalyticsSdkComponent::~AnalyticsSdkComponent() {
  // Clears the pointer only if it is still this one, so a newer component stays registered.
  if (gInstance == this) gInstance = nullptr;
}

AnalyticsSdkComponent* AnalyticsSdkComponent::Instance() { return gInstance; }
void AnalyticsSdkComponent::OnCreate() { gInstance = this; }
void AnalyticsSdkComponent::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
}

void AnalyticsSdkComponent::Initialize() {
  if (started_) return;
  started_ = true;
  due_ = GetScene().GetClock().realTime + sim_.initDelay;
  AnalyticsSdk::Record("init", "started");
}

void AnalyticsSdkComponent::OnFrame() {
  if (!started_ || ended_ || GetScene().GetClock().realTime < due_) return;
  // Set before the outcome is chosen, so neither a success nor a failure runs again.
  ended_ = true;
  if (sim_.initFails) {
    engine::LogWarning("analytics SDK: initialisation failed (simulated); its events are written marked early");
    AnalyticsSdk::Record("init", "failed");
    return;
  }
  initialized_ = true;
  // Comes before the notification, so events sent from its callbacks are no longer marked early.
  AnalyticsSdk::Instance().SetInitialized(true);
  AnalyticsSdk::Record("init", "ok");
  std::thread worker([this] { onRemoteConfigsUpdated.Emit(); });
  worker.join();
}

}  // namespace sdk

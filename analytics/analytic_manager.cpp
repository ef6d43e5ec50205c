/*
 * Keeps one live manager through the static instance, which Create sets and OnDestroy clears, and
 * passes design events on to the SDK.
 */
#include "analytics/analytic_manager.h"

#include "engine/scene_object.h"

namespace Pellion {

AnalyticManager* AnalyticManager::Create(engine::Scene& scene) {
  if (instance) return nullptr;
  engine::SceneObject& object = scene.CreateObject(kObjectName);
  object.KeepAcrossScenes();
  auto& manager = object.AddComponent<AnalyticManager>();
  // Set only after the component exists, so its own creation does not take it for a second one.
  instance = &manager;
  manager.Init();
  return &manager;
}

void AnalyticManager::OnCreate() {
  if (instance && instance != this) GetScene().Destroy(Object());
}

void AnalyticManager::OnDestroy() {
  // A duplicate being removed also comes through here, and the comparison keeps it from clearing
  // the live manager's pointer.
  if (instance == this) instance = nullptr;
}

void AnalyticManager::Init() {
  auto& wrapper = Object().AddComponent<WebServices::PellionAnalyticsWrapper>();
  _analyticsWrapper = &wrapper;
  wrapper.Init();
}

void AnalyticManager::SendEvent(std::string_view eventName, const std::optional<sdk::EventFields>& body) {
  if (auto* wrapper = _analyticsWrapper.Get()) {
    wrapper->SendEvent(body, eventName);
  } else {
    // Without a live wrapper the event goes straight to the SDK, with the same unmerged flag.
    sdk::AnalyticsSdk::NewDesignEvent(eventName, body, false);
  }
}

}  // namespace Pellion

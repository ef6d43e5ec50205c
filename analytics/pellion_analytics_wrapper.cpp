#include "analytics/pellion_analytics_wrapper.h"

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "sdk/analytics_session_events.h"

namespace Pellion::WebServices {

void PellionAnalyticsWrapper::Init() {
  engine::SceneObject& object = GetScene().CreateObject(kSdkObjectName);
  object.KeepAcrossScenes();
  object.SetPosition({0, 0, 0});
  object.AddComponent<sdk::AnalyticsSessionEvents>();
  auto& main = object.AddComponent<sdk::AnalyticsSdkComponent>();
  analyticsSdk = &main;
  main.Initialize();
  main.onRemoteConfigsUpdated.Connect(this, [this] { RemoteConfigUpdated(); });
}

void PellionAnalyticsWrapper::SendEvent(const std::optional<sdk::EventFields>& body, std::string_view eventName) {
  sdk::AnalyticsSdk::NewDesignEvent(eventName, body, false);
}

// Nothing in the game reads the SDK's own remote values; the subscription is kept for them.
void PellionAnalyticsWrapper::RemoteConfigUpdated() {}

}  // namespace Pellion::WebServices

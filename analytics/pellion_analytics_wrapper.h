#pragma once
// The thin layer over the analytics SDK: it makes the SDK's scene object, starts the SDK and
// hears the SDK's remote-configuration notifications (which come on the SDK's worker thread).
#include <optional>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "sdk/analytics_sdk.h"
#include "sdk/analytics_sdk_component.h"

namespace Pellion::WebServices {

class PellionAnalyticsWrapper : public engine::Component {
 public:
  static constexpr const char* kSdkObjectName = "AnalyticsSdk";

  /// The SDK's main component, once Init made it.
  engine::Handle<sdk::AnalyticsSdkComponent> analyticsSdk;

  /// Makes the SDK's object at the world origin with its special-events and main components,
  /// initialises the SDK and listens for its remote-configuration notification.
  void Init();
  /// One design event with its fields (or none), not merged with the SDK's global fields.
  void SendEvent(const std::optional<sdk::EventFields>& body, std::string_view eventName);

 private:
  void RemoteConfigUpdated();
};

}  // namespace Pellion::WebServices

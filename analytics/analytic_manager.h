#pragma once
// The analytics manager: one, on its own "PellionAnalyticManager" object that lasts the whole run,
// made by Create after the first scene. It owns the SDK wrapper and sends the game's design events.
// Another manager placed in a scene while this one lives removes its own object.
#include <cstdint>
#include <optional>
#include <string_view>

#include "analytics/pellion_analytics_wrapper.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene.h"

namespace Pellion {

class AnalyticManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "PellionAnalyticManager";

  /// The live manager; null until Create.
  static inline AnalyticManager* instance = nullptr;

  engine::Handle<WebServices::PellionAnalyticsWrapper> _analyticsWrapper;
  std::int32_t routeCounter = 0;

  /// Makes the manager's object and starts the SDK; null, making nothing, when a manager exists.
  static AnalyticManager* Create(engine::Scene& scene);

  /// One design event named `eventName` with the fields `body` (or none), not merged.
  void SendEvent(std::string_view eventName, const std::optional<sdk::EventFields>& body);
  /// Counts one call in `routeCounter`; sends nothing.
  void SendTestEvent() { ++routeCounter; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Init();
};

}  // namespace Pellion

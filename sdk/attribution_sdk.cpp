/*
 * Simulates the attribution SDK: calls are logged as "attribution" lines, and revenues and events
 * are also kept in memory. Configure must run before the component is made, because the
 * constructor copies the simulation settings and opens its lines in the configured folder.
 * OnCreate then publishes the instance.
 */
#include "sdk/attribution_sdk.h"

#include <stdexcept>

namespace sdk {
namespace {
AttributionSdk* gInstance = nullptr;
AttributionSim gSim;
std::filesystem::path gDataFolder;
}  // namespace

void AttributionSdk::Configure(AttributionSim sim, std::filesystem::path dataFolder) {
  gSim = sim;
  gDataFolder = std::move(dataFolder);
}

AttributionSdk::AttributionSdk() : sim_(gSim), lines_(gDataFolder, "attribution") {}

AttributionSdk::~AttributionSdk() {
  // A newer instance may have taken the pointer; it is left alone.
  if (gInstance == this) gInstance = nullptr;
}

AttributionSdk* AttributionSdk::Instance() { return gInstance; }
void AttributionSdk::OnCreate() { gInstance = this; }
void AttributionSdk::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
}

void AttributionSdk::Init(const std::string& apiKey, const std::string& secretKey) {
  if (sim_.initialization == SdkInitOutcome::Throw) {
    // Written before the throw, so the log still shows the attempt; initialized_ keeps its earlier
    // value.
    lines_.Write({{"event", "init"}, {"result", "threw"}});
    throw std::runtime_error("attribution SDK: initialisation threw (simulated)");
  }
  // Only whether a key came: the values stay out of every log.
  initialized_ = !apiKey.empty() && !secretKey.empty() && sim_.initialization == SdkInitOutcome::Succeed;
  lines_.Write({{"event", "init"}, {"result", initialized_ ? "ok" : "failed"}});
}

void AttributionSdk::RegisterAppForAdNetworkAttribution() {
  // Does not depend on Init having succeeded.
  registered_ = true;
  lines_.Write({{"event", "register-ad-network-attribution"}});
}

void AttributionSdk::TrackAdRevenue(const AdRevenue& r) {
  revenues_.push_back(r);
  nlohmann::json line{{"event", "ad-revenue"},   {"adPlatform", r.adPlatform}, {"currency", r.currency},
                      {"revenue", r.revenue},    {"adUnitId", r.adUnitId},     {"network", r.network},
                      {"placement", r.placement}};
  // The field is left out when there is no ad type, so readers must treat it as optional.
  if (!r.adType.empty()) line["adType"] = r.adType;
  lines_.Write(line);
}

void AttributionSdk::TrackEvent(const std::string& name) {
  events_.push_back(name);
  lines_.Write({{"event", "event"}, {"name", name}});
}

}  // namespace sdk

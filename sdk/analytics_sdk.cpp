#include "sdk/analytics_sdk.h"

#include <string>

#include "engine/platform/persistent_data.h"

namespace sdk {
namespace {

std::unique_ptr<AnalyticsSdk> gSdk;
int gCount = 0;

}  // namespace

AnalyticsSdk& AnalyticsSdk::Instance() {
  const std::filesystem::path folder = engine::PersistentDataPath();
  if (!gSdk || gSdk->folder_ != folder) {
    gSdk.reset();  // its lines are written before the next file opens
    gSdk = std::make_unique<AnalyticsSdk>(folder);
    gSdk->folder_ = folder;
  }
  return *gSdk;
}

void AnalyticsSdk::NewDesignEvent(std::string_view eventName) {
  AnalyticsSdk& sdk = Instance();
  ++gCount;
  sdk.lines_.Write({{"event", "design"}, {"name", std::string(eventName)}, {"n", ++sdk.sent_}});
}

int AnalyticsSdk::DesignEventCount() { return gCount; }

}  // namespace sdk

/*
 * Passes one paid impression to the attribution SDK as revenue, then advances the run's counter
 * for its format and sends a named event when that counter reaches a milestone.
 */
#include "services/attribution_ad_data_sender.h"

#include "sdk/attribution_sdk.h"

namespace Quorvel {
namespace {

bool IsMilestone(std::int32_t count) { return count == 5 || count == 10; }

}  // namespace

void AttributionAdDataSender::SendAdData(const std::string& adUnitId, const sdk::AdInfo& adInfo) {
  sdk::AttributionSdk* attribution = sdk::AttributionSdk::Instance();
  if (attribution && !attribution->IsInitialized()) attribution = nullptr;  // its start failed
  if (attribution)
    attribution->TrackAdRevenue(
        {kAdPlatform, "USD", adInfo.revenue, adUnitId, adInfo.networkName, adInfo.placement, ""});
  std::string event;
  if (adInfo.adFormat == "REWARDED") {
    // The count goes up before the test, so the fifth rewarded impression sends "RV_5" and the
    // sixth sends nothing.
    if (IsMilestone(++RV_COUNT)) event = "RV_" + std::to_string(RV_COUNT);
  } else if (adInfo.adFormat == "INTER") {
    if (IsMilestone(++IS_COUNT)) event = "IS_" + std::to_string(IS_COUNT);
  }
  if (!event.empty() && attribution) attribution->TrackEvent(event);
}

}  // namespace Quorvel

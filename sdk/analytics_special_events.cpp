/*
 * Records the same session lines as AnalyticsSessionEvents: start on creation, resume or pause
 * with focus.
 */
#include "sdk/analytics_special_events.h"

#include "sdk/analytics_sdk.h"

namespace sdk {

void AnalyticsSpecialEvents::OnCreate() { AnalyticsSdk::Record("session", "start"); }

void AnalyticsSpecialEvents::OnFocusChanged(bool focused) {
  AnalyticsSdk::Record("session", focused ? "resume" : "pause");
}

}  // namespace sdk

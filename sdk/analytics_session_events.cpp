/*
 * Records a session start on creation, then a resume or pause whenever the focus changes.
 */
#include "sdk/analytics_session_events.h"

#include "sdk/analytics_sdk.h"

namespace sdk {

void AnalyticsSessionEvents::OnCreate() { AnalyticsSdk::Record("session", "start"); }

void AnalyticsSessionEvents::OnFocusChanged(bool focused) {
  AnalyticsSdk::Record("session", focused ? "resume" : "pause");
}

}  // namespace sdk

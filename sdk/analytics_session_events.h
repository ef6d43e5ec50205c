#pragma once
// The analytics SDK's session-events component, beside its main component: it reports the
// session's start and the app's pauses and resumes (focus) as lines of their own.
#include "engine/component.h"

namespace sdk {

class AnalyticsSessionEvents : public engine::Component {
 public:
  void OnCreate() override;
  void OnFocusChanged(bool focused) override;
};

}  // namespace sdk

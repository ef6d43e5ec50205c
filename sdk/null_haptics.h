#pragma once
// Haptics without a motor: each pulse becomes one debug log line naming its kind.
#include "sdk/haptics.h"

namespace sdk {

class NullHaptics final : public Haptics {
 public:
  void Haptic(HapticTypes type, bool fallBackToVibration) override;
};

}  // namespace sdk

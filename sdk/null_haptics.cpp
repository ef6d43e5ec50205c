#include "sdk/null_haptics.h"

#include "engine/log.h"

namespace sdk {

void NullHaptics::Haptic(HapticTypes type, bool fallBackToVibration) {
  engine::LogDebug("haptic pulse: ", ToString(type), fallBackToVibration ? " (vibration fallback allowed)" : "");
}

}  // namespace sdk

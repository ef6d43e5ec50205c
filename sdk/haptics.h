#pragma once
// The haptics library the game talks to: one pulse of a named kind. The desktop has no vibration
// motor, so the library in use is NullHaptics unless something else is provided. Main thread only.
#include <string_view>

namespace sdk {

enum class HapticTypes {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  None,
};

/// "selection", "light impact", ...; "unknown" for a value outside the list.
std::string_view ToString(HapticTypes type);

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// One pulse of the kind. Where the device has no haptics, a plain vibration stands in only
  /// when fallBackToVibration is set.
  virtual void Haptic(HapticTypes type, bool fallBackToVibration) = 0;
};

/// The library in use.
Haptics& GetHaptics();
/// Puts another library in use (nullptr restores NullHaptics) and returns the one it replaces,
/// so a test can put it back. The caller keeps ownership and keeps it alive while in use.
Haptics* ProvideHaptics(Haptics* haptics);

}  // namespace sdk

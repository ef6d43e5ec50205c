/*
 * Keeps one pointer to the haptics library in use, which callers reach through GetHaptics and swap
 * through ProvideHaptics.
 */
#include "sdk/haptics.h"

#include "sdk/null_haptics.h"

namespace sdk {
namespace {

NullHaptics gNullHaptics;
// Never null, since ProvideHaptics turns null into the built-in object; GetHaptics relies on this.
Haptics* gHaptics = &gNullHaptics;

}  // namespace

std::string_view ToString(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection:
      return "selection";
    case HapticTypes::Success:
      return "success";
    case HapticTypes::Warning:
      return "warning";
    case HapticTypes::Failure:
      return "failure";
    case HapticTypes::LightImpact:
      return "light impact";
    case HapticTypes::MediumImpact:
      return "medium impact";
    case HapticTypes::HeavyImpact:
      return "heavy impact";
    case HapticTypes::None:
      return "none";
  }
  // With no default case, a value cast from outside the list ends here.
  return "unknown";
}

Haptics& GetHaptics() { return *gHaptics; }

Haptics* ProvideHaptics(Haptics* haptics) {
  Haptics* previous = gHaptics;
  gHaptics = haptics ? haptics : &gNullHaptics;
  return previous;
}

}  // namespace sdk

#pragma once
// The consent values the ad SDKs receive. The two IAB consent keys are read from the device's
// preferences on every use; the tracking consent starts refused and follows the stored record.
#include <cstdint>
#include <string>

namespace Quorvel {

class Privacy {
 public:
  static inline std::string CCPA_STRING;
  static inline bool HAS_ATT_CONSENT = false;
  static std::int32_t IS_GDPR_APPLICABLE() { return GetGDPRApplicable(); }
  static std::string TCString() { return GetTCF2String(); }

  /// "IABTCF_gdprApplies" of the device's preferences, 0 when absent.
  static std::int32_t GetGDPRApplicable();
  /// "IABTCF_TCString" of the device's preferences, "" when absent.
  static std::string GetTCF2String();
  /// Does nothing on this platform, and says so.
  static void OpenAppSettings();
  /// Back to the start values; for tests.
  static void Reset() {
    CCPA_STRING.clear();
    HAS_ATT_CONSENT = false;
  }
};

}  // namespace Quorvel

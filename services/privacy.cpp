/*
 * Reads both consent keys through the device bridge and keeps no copy; the second argument of each
 * get call is the answer for an absent key.
 */
#include "services/privacy.h"

#include "sdk/device_bridge.h"
#include "services/consent_record.h"
#include "services/plenara_logger.h"

namespace Quorvel {

std::int32_t Privacy::GetGDPRApplicable() {
  return sdk::GetDefaultSharedPreferences(sdk::CurrentActivity()).getInt(ConsentRecord::kGdprApplies, 0);
}

std::string Privacy::GetTCF2String() {
  return sdk::GetDefaultSharedPreferences(sdk::CurrentActivity()).getString(ConsentRecord::kTcString, "");
}

void Privacy::OpenAppSettings() { PlenaraLogger::Warn("OpenAppSettings does nothing on this platform"); }

}  // namespace Quorvel

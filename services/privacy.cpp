#include "services/privacy.h"

#include "engine/platform/persistent_data.h"
#include "engine/platform/preferences.h"

namespace Quorvel {
namespace {

engine::Preferences DevicePreferences() {
  return engine::Preferences::Load(engine::PersistentDataPath() + "/" + std::string(engine::Preferences::kFileName));
}

}  // namespace

std::int32_t Privacy::GetGDPRApplicable() { return DevicePreferences().GetInt("IABTCF_gdprApplies", 0); }
std::string Privacy::GetTCF2String() { return DevicePreferences().GetString("IABTCF_TCString", ""); }

}  // namespace Quorvel

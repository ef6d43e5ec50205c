/*
 * Reads the ad settings from JSON and checks them strictly. FromJson first refuses unknown keys,
 * then fills a local AdSettings through the two field tables and the small readers, so an absent
 * key keeps its default and a failure returns an error instead of half-read settings. The creation
 * order is the exception: a bad value is logged and replaced, and reading goes on.
 * HasHeaderBiddingKey answers from the settings already read.
 */
#include "services/ad_settings.h"

#include <cmath>

#include "services/plenara_logger.h"

namespace Quorvel {
namespace {

using nlohmann::json;

// Pairs a JSON key with a pointer to the member it fills, so one loop can check and read all the
// text fields.
struct StringField {
  const char* name;
  std::string AdSettings::*field;
};

// FromJson uses this table both to recognise keys and to read them, so a new text setting needs a
// row here; without one its key is refused as unknown.
constexpr StringField kStrings[] = {
    {"AOS_IS_AdUnitID", &AdSettings::AOS_IS_AdUnitID},
    {"AOS_RV_AdUnitID", &AdSettings::AOS_RV_AdUnitID},
    {"AOS_BN_AdUnitID", &AdSettings::AOS_BN_AdUnitID},
    {"AOS_IS_Backup_AdUnitID", &AdSettings::AOS_IS_Backup_AdUnitID},
    {"AOS_RV_Backup_AdUnitID", &AdSettings::AOS_RV_Backup_AdUnitID},
    {"AOS_BN_Backup_AdUnitID", &AdSettings::AOS_BN_Backup_AdUnitID},
    {"AOS_HB_AppID", &AdSettings::AOS_HB_AppID},
    {"AOS_HB_IS_SlotID", &AdSettings::AOS_HB_IS_SlotID},
    {"AOS_HB_RV_SlotID", &AdSettings::AOS_HB_RV_SlotID},
    {"AOS_HB_BN_SlotID", &AdSettings::AOS_HB_BN_SlotID},
    {"AOS_AudioAdApiKey", &AdSettings::AOS_AudioAdApiKey},
    {"AOS_InSceneAdApiKey", &AdSettings::AOS_InSceneAdApiKey},
    {"iOS_IS_AdUnitID", &AdSettings::iOS_IS_AdUnitID},
    {"iOS_RV_AdUnitID", &AdSettings::iOS_RV_AdUnitID},
    {"iOS_BN_AdUnitID", &AdSettings::iOS_BN_AdUnitID},
    {"iOS_IS_Backup_AdUnitID", &AdSettings::iOS_IS_Backup_AdUnitID},
    {"iOS_RV_Backup_AdUnitID", &AdSettings::iOS_RV_Backup_AdUnitID},
    {"iOS_BN_Backup_AdUnitID", &AdSettings::iOS_BN_Backup_AdUnitID},
    {"iOS_HB_AppID", &AdSettings::iOS_HB_AppID},
    {"iOS_HB_IS_SlotID", &AdSettings::iOS_HB_IS_SlotID},
    {"iOS_HB_RV_SlotID", &AdSettings::iOS_HB_RV_SlotID},
    {"iOS_HB_BN_SlotID", &AdSettings::iOS_HB_BN_SlotID},
    {"iOS_AudioAdApiKey", &AdSettings::iOS_AudioAdApiKey},
    {"iOS_storeID", &AdSettings::iOS_storeID},
    {"iOS_InSceneAdApiKey", &AdSettings::iOS_InSceneAdApiKey},
};

struct BoolField {
  const char* name;
  bool AdSettings::*field;
};

constexpr BoolField kBools[] = {
    {"initializeOnLoad", &AdSettings::initializeOnLoad},
    {"showBannerOnLoad", &AdSettings::showBannerOnLoad},
    {"resetTimerOnRewarded", &AdSettings::resetTimerOnRewarded},
    {"showAudioAdAfterInterstitial", &AdSettings::showAudioAdAfterInterstitial},
    {"initializeInSceneAdsOnLoad", &AdSettings::initializeInSceneAdsOnLoad},
};

// Builds the front of an error message: source "a.json" and field "bannerPosition" give "a.json:
// adSettings.bannerPosition: ".
std::string Where(std::string_view source, const std::string& field) {
  return std::string(source) + ": adSettings." + field + ": ";
}

// Returns false only for a value that is not an integer. An absent key counts as success and
// leaves out as it was, so the caller's default stands; ranges are the caller's to check.
bool ReadInt(const json& j, const char* key, int& out) {
  if (!j.contains(key)) return true;
  if (!j[key].is_number_integer()) return false;
  out = j[key].get<int>();
  return true;
}

engine::Status ReadSeconds(const json& j, std::string_view source, const char* key, float& out) {
  if (!j.contains(key)) return engine::Success();
  // The type is tested first because get<double>() throws on a value that is not a number. Zero is
  // allowed.
  if (!j[key].is_number() || !std::isfinite(j[key].get<double>()) || j[key].get<double>() < 0)
    return engine::Fail(Where(source, key) + "must be a number of seconds, 0 or more");
  out = j[key].get<float>();
  return engine::Success();
}

// An order outside the six members would index past the creation table: refuse the value, keep
// the default, and say so.
void ReadOrder(const json& j, std::string_view source, AdSettings& s) {
  if (!j.contains("adInitializationOrder")) return;
  const json& v = j["adInitializationOrder"];
  // Stays empty for an unknown number or name and for a value of another type, such as null or a
  // list, so these cases share the error path below.
  std::optional<AdInitializationOrder> order;
  if (v.is_number_integer()) order = AdInitializationOrderFromValue(v.get<int>());
  if (v.is_string()) order = AdInitializationOrderFromName(v.get<std::string>());
  if (order) {
    s.adInitializationOrder = *order;
    return;
  }
  PlenaraLogger::Error(source, ": adInitializationOrder ", v.dump(),
                       " is not one of the six orders; using Banner_Inter_Reward (84)");
  s.adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
}

}  // namespace

// Header bidding for a type needs both the app id and that type's own slot id; a slot id without
// the app id does not count.
bool AdSettings::HasHeaderBiddingKey(AdType type) const {
  if (AOS_HB_AppID.empty()) return false;
  switch (type) {
    case AdType::Banner:
      return !AOS_HB_BN_SlotID.empty();
    case AdType::Rewarded:
      return !AOS_HB_RV_SlotID.empty();
    case AdType::Interstitial:
      return !AOS_HB_IS_SlotID.empty();
    default:
      return false;
  }
}

// An empty object is valid and gives the defaults, while null or a list is refused. The checks
// stop at the first problem, so the error names one field at a time.
engine::Result<AdSettings> AdSettings::FromJson(const json& j, std::string_view source) {
  AdSettings s;
  if (!j.is_object()) return engine::Fail(std::string(source) + ": adSettings: must be an object");
  for (const auto& [key, value] : j.items()) {
    bool known = key == "adInitializationOrder" || key == "adInitializationDelay" || key == "interstitialInterval" ||
                 key == "bannerPosition" || key == "audioAdInterstitialCount" || key == "audioAdPosition";
    for (const auto& f : kStrings) known = known || key == f.name;
    for (const auto& f : kBools) known = known || key == f.name;
    // Refusing unknown keys turns a misspelt name into an error instead of a setting that silently
    // keeps its default.
    if (!known) return engine::Fail(Where(source, key) + "is not a field of the ad settings");
  }
  for (const auto& f : kBools) {
    if (!j.contains(f.name)) continue;
    if (!j[f.name].is_boolean()) return engine::Fail(Where(source, f.name) + "must be true or false");
    // s.*f.field writes to the member of s that this table row points at.
    s.*f.field = j[f.name].get<bool>();
  }
  for (const auto& f : kStrings) {
    if (!j.contains(f.name)) continue;
    if (!j[f.name].is_string()) return engine::Fail(Where(source, f.name) + "must be a text");
    s.*f.field = j[f.name].get<std::string>();
  }
  ReadOrder(j, source, s);
  // The reader gives a plain status, so its message is wrapped again in this function's result
  // type.
  if (auto r = ReadSeconds(j, source, "adInitializationDelay", s.adInitializationDelay); !r)
    return engine::Fail(r.ErrorMessage());
  if (auto r = ReadSeconds(j, source, "interstitialInterval", s.interstitialInterval); !r)
    return engine::Fail(r.ErrorMessage());
  // Starts from the default, so an absent key passes the range check. The number is checked before
  // the cast, which would itself accept a value outside the enum's members.
  int position = static_cast<int>(s.bannerPosition);
  if (!ReadInt(j, "bannerPosition", position) || position < 0 || position > 8)
    return engine::Fail(Where(source, "bannerPosition") + "must be a banner position from 0 to 8");
  s.bannerPosition = static_cast<BannerPosition>(position);
  // Reads straight into the field; a negative count may be stored for a moment, but s is then
  // dropped with the error.
  if (!ReadInt(j, "audioAdInterstitialCount", s.audioAdInterstitialCount) || s.audioAdInterstitialCount < 0)
    return engine::Fail(Where(source, "audioAdInterstitialCount") + "must be a whole number, 0 or more");
  if (j.contains("audioAdPosition")) {
    const json& p = j["audioAdPosition"];
    AudioAdPosition& a = s.audioAdPosition;
    // Checks the shape of the whole group before anything below indexes into it. The order
    // matters: is_object comes before the key lookups, and the array's size before its elements.
    // Each key may be left out, and the two ReadInt calls already store the anchor and the size as
    // they pass.
    const bool ok = p.is_object() && (!p.contains("useScreenPositioning") || p["useScreenPositioning"].is_boolean()) &&
                    ReadInt(p, "audioAdLogoAnchor", a.audioAdLogoAnchor) &&
                    ReadInt(p, "audioAdLogoSize", a.audioAdLogoSize) &&
                    (!p.contains("audioAdLogoOffset") ||
                     (p["audioAdLogoOffset"].is_array() && p["audioAdLogoOffset"].size() == 2 &&
                      p["audioAdLogoOffset"][0].is_number_integer() && p["audioAdLogoOffset"][1].is_number_integer()));
    if (!ok)
      return engine::Fail(
          Where(source, "audioAdPosition") +
          "must be {useScreenPositioning, audioAdLogoAnchor, audioAdLogoOffset [x, y], audioAdLogoSize}");
    // The logo would be placed off its nine anchors, or drawn with no room.
    if (a.audioAdLogoAnchor < 0 || a.audioAdLogoAnchor > 8)
      return engine::Fail(Where(source, "audioAdPosition.audioAdLogoAnchor") +
                          "must be one of the anchors 0 (top left) to 8 (bottom right)");
    // Zero is let through because the logo view takes it as a request for the default size.
    if (a.audioAdLogoSize < 0)
      return engine::Fail(Where(source, "audioAdPosition.audioAdLogoSize") +
                          "must be 0 (the SDK's own size) or more pixels");
    a.useScreenPositioning = p.value("useScreenPositioning", false);
    // Both parts were checked above as integers in a list of exactly two, so indexing and
    // converting them here cannot miss. Without the key the default offsets stay.
    if (p.contains("audioAdLogoOffset")) {
      a.audioAdLogoOffsetX = p["audioAdLogoOffset"][0].get<int>();
      a.audioAdLogoOffsetY = p["audioAdLogoOffset"][1].get<int>();
    }
  }
  return s;
}

}  // namespace Quorvel

/*
 * Reads the interstitial interval from JSON text, whether authored content or a remote object, and
 * writes it back out. Both sources go through Apply, which replaces the value only after Parse has
 * accepted the record, so a rejected text leaves the previous interval in force.
 */
#include "ads/is_interval.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/log.h"
#include "engine/platform/json_int.h"
#include "remote/json_text_writer.h"

namespace OrvikAds {

engine::Result<IS_IntervalSaveData> IS_IntervalSaveData::Parse(std::string_view text, std::string_view source) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check turns into an error.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return engine::Fail(std::string(source) + ": not a JSON object, so no interval");
  IS_IntervalSaveData record;
  // A missing member is accepted and leaves 0, not the previous value: {"other":1} sets the
  // interval to 0.
  if (auto it = j.find("interval"); it != j.end()) {
    const std::optional<std::int32_t> v = engine::JsonInt32(*it);
    if (!v) return engine::Fail(std::string(source) + ": \"interval\" must be a whole number that fits 32 bits");
    record.interval = *v;
  }
  return record;
}

void IS_Interval::Apply(std::string_view text, std::string_view source) {
  auto record = IS_IntervalSaveData::Parse(text, source);
  if (!record) {
    engine::LogWarning(record.ErrorMessage(), "; the interstitial interval stays ", interval, " s");
    return;
  }
  interval = record->interval;
}

void IS_Interval::FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) {
  Apply(remoteConfigObject.data(), "remote \"" + remoteConfigObject.key() + "\"");
}

void IS_Interval::WriteData(Pellion::JsonTextWriter& out) const {
  out.Key("interval");
  out.Int(interval);
}

IS_Interval IS_Interval::Load(const engine::Resources& resources) {
  IS_Interval asset;
  auto text = resources.ReadText(kResourcePath);
  if (!text) {
    engine::LogWarning(text.ErrorMessage(), "; the interstitial interval stays ", asset.interval, " s");
    return asset;
  }
  asset.Apply(*text, kResourcePath);
  return asset;
}

}  // namespace OrvikAds

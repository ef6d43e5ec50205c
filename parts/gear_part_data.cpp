/*
 * Reads, replaces and writes the money figures and icon path of a part level. Parse turns JSON
 * text into a GearPartSaveData and checks each member; FetchData copies a parsed record into the
 * live object, and WriteData puts out the same three member names that Parse reads.
 */
#include "parts/gear_part_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/platform/json_load.h"
#include "remote/json_text_writer.h"

namespace {

// A missing member gives the fallback, but one that is present with another type, null included,
// is an error.
engine::Result<float> MoneyMember(const nlohmann::json& object, const char* name, float fallback,
                                  std::string_view source) {
  auto it = object.find(name);
  if (it == object.end()) return fallback;
  if (!it->is_number()) return engine::Fail(std::string(source) + ": \"" + name + "\" must be a number");
  const double v = it->get<double>();
  // The upper limit lies just under the largest float, so the cast below can't overflow: 1e39 is a
  // finite double but is refused.
  if (!std::isfinite(v) || v < 0 || v > 3.0e38) {
    return engine::Fail(std::string(source) + ": \"" + name + "\" must be a finite number of 0 or more");
  }
  return static_cast<float>(v);
}

}  // namespace

engine::Result<GearPartSaveData> GearPartSaveData::Parse(std::string_view text, std::string_view source) {
  auto json = engine::ParseJson(text, source);
  if (!json) return engine::Fail(json.ErrorMessage());
  if (!json->is_object()) return engine::Fail(std::string(source) + ": expected a JSON object");
  GearPartSaveData record;
  auto money = MoneyMember(*json, "moneyGainAmount", record.moneyGainAmount, source);
  if (!money) return engine::Fail(money.ErrorMessage());
  auto additive = MoneyMember(*json, "IncomeAdditive", record.IncomeAdditive, source);
  if (!additive) return engine::Fail(additive.ErrorMessage());
  record.moneyGainAmount = *money;
  record.IncomeAdditive = *additive;
  // Unlike the money members, a null sprite counts as missing and leaves the path empty.
  if (auto it = json->find("sprite"); it != json->end() && !it->is_null()) {
    if (!it->is_string()) return engine::Fail(std::string(source) + ": \"sprite\" must be a text");
    record.sprite = it->get<std::string>();
  }
  return record;
}

GearPartData::GearPartData(std::string remoteKey, const GearPartSaveData& authored)
    : DataHolder(std::move(remoteKey)),
      moneyGainAmount(authored.moneyGainAmount),
      IncomeAdditive(authored.IncomeAdditive),
      sprite(authored.sprite) {}

void GearPartData::FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) {
  // The record is parsed in full before any field changes, so a bad text can't leave a
  // half-updated object. Members missing from a good text don't keep their present values:
  // {"IncomeAdditive": 2} sets moneyGainAmount to 0 and empties sprite.
  auto record = GearPartSaveData::Parse(remoteConfigObject._data, "remote " + remoteConfigObject._key);
  if (!record) {
    engine::LogDebug(record.ErrorMessage(), "; ", key, " keeps its values");
    return;
  }
  moneyGainAmount = record->moneyGainAmount;
  IncomeAdditive = record->IncomeAdditive;
  sprite = record->sprite;
}

void GearPartData::WriteData(Pellion::JsonTextWriter& out) const {
  out.Key("moneyGainAmount");
  out.Float(moneyGainAmount);
  out.Key("IncomeAdditive");
  out.Float(IncomeAdditive);
  out.Key("sprite");
  out.String(sprite);
}

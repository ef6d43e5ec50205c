/*
 * Reads an upgrade table from JSON text, checks it and puts it into the card's data, and writes it
 * back out under the same three keys. Parse fills a separate record and stops at the first
 * problem. FetchData assigns fields only from a complete record, so a bad text cannot leave a
 * table half replaced.
 */
#include "economy/so_upgrade.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/platform/json_load.h"
#include "remote/json_text_writer.h"

namespace {

// The type is tested first because get would throw on a string and silently cut a fraction: 5.0 is
// refused, not read as 5.
bool IsInt32(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
         v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

engine::Result<SO_UpgradeSaveData> SO_UpgradeSaveData::Parse(std::string_view text, std::string_view source) {
  const std::string where(source);
  auto json = engine::ParseJson(text, source);
  if (!json) return engine::Fail(json.ErrorMessage());
  if (!json->is_object()) return engine::Fail(where + ": expected a JSON object");
  SO_UpgradeSaveData record;

  auto costs = json->find("costList");
  if (costs == json->end() || !costs->is_array())
    return engine::Fail(where + ": \"costList\" must be a list of prices");
  for (const nlohmann::json& cost : *costs) {
    // Unsigned JSON numbers above the signed range are still whole prices.
    if (!cost.is_number_unsigned() && !(cost.is_number_integer() && cost.get<std::int64_t>() >= 0)) {
      return engine::Fail(where + ": \"costList\" holds whole prices from 0, not " + cost.dump());
    }
    record.costList.push_back(cost.get<std::uint64_t>());
  }

  auto max = json->find("cardMaxLevel");
  if (max == json->end() || !IsInt32(*max) || max->get<std::int64_t>() < 0) {
    return engine::Fail(where + ": \"cardMaxLevel\" must be a whole number from 0 (0: no maximum)");
  }
  record.cardMaxLevel = max->get<std::int32_t>();

  // A missing or null list leaves the optional empty and is no error. The caps may be negative,
  // unlike cardMaxLevel.
  if (auto routes = json->find("maxLevelPerRoute"); routes != json->end() && !routes->is_null()) {
    if (!routes->is_array()) return engine::Fail(where + ": \"maxLevelPerRoute\" must be a list of levels");
    std::vector<std::int32_t> caps;
    for (const nlohmann::json& cap : *routes) {
      if (!IsInt32(cap)) return engine::Fail(where + ": \"maxLevelPerRoute\" holds whole levels, not " + cap.dump());
      caps.push_back(cap.get<std::int32_t>());
    }
    record.maxLevelPerRoute = std::move(caps);
  }
  return record;
}

void SO_Upgrade::FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) {
  auto record = SO_UpgradeSaveData::Parse(remoteConfigObject._data, "remote " + remoteConfigObject._key);
  if (!record) {
    engine::LogWarning(record.ErrorMessage(), "; ", key, " keeps its table");
    return;
  }
  costList = std::move(record->costList);
  cardMaxLevel = record->cardMaxLevel;
  // A record without caps clears the old ones; keeping them would mix two tables.
  maxLevelPerRoute = record->maxLevelPerRoute ? std::move(*record->maxLevelPerRoute) : std::vector<std::int32_t>{};
}

// Writes members only, so the caller must already have an object open. Prices go out unsigned
// because they may exceed the signed range.
void SO_Upgrade::WriteData(Pellion::JsonTextWriter& out) const {
  out.Key("costList");
  out.BeginArray();
  for (std::uint64_t cost : costList) out.UInt(cost);
  out.EndArray();
  out.Key("cardMaxLevel");
  out.Int(cardMaxLevel);
  out.Key("maxLevelPerRoute");
  out.Ints(maxLevelPerRoute);
}

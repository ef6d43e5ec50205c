/*
 * Turns spawn list text into records and back. Parsing checks the whole text before a record is
 * returned, so a caller sees either a complete record or a message. Remote data passes through the
 * same parser before it replaces the current lists, and writing uses the same member names that
 * parsing looks for.
 */
#include "parts/gear_table_spawn_list.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/platform/json_load.h"
#include "remote/json_text_writer.h"

engine::Result<GearTableSpawnListSaveData> GearTableSpawnListSaveData::Parse(std::string_view text,
                                                                             std::string_view source) {
  const std::string where(source);
  auto json = engine::ParseJson(text, source);
  if (!json) return engine::Fail(json.ErrorMessage());
  if (!json->is_object()) return engine::Fail(where + ": expected a JSON object");
  auto lists = json->find("spawnList");
  if (lists == json->end() || !lists->is_array() || lists->empty()) {
    return engine::Fail(where + ": \"spawnList\" must be a list of at least one gear");
  }
  GearTableSpawnListSaveData record;
  for (std::size_t g = 0; g < lists->size(); ++g) {
    const nlohmann::json& entry = (*lists)[g];
    const std::string gear = where + ": gear " + std::to_string(g);
    // For an entry that is not an object, `end()` merely fills the variable; the test below checks
    // for an object first and never uses it.
    auto parts = entry.is_object() ? entry.find("partsToSpawn") : entry.end();
    if (!entry.is_object() || parts == entry.end() || !parts->is_array()) {
      return engine::Fail(gear + " must be an object with a \"partsToSpawn\" list");
    }
    if (parts->empty() || parts->size() > GearTableSpawnList::kMaxPartsPerGear) {
      return engine::Fail(gear + " must have 1 to 6 parts, not " + std::to_string(parts->size()));
    }
    GearTableSpawnList::IntList list;
    for (const nlohmann::json& level : *parts) {
      // The range is tested in 64 bits before narrowing: 2147483648 is refused instead of turning
      // into a negative level. An unsigned number too large for 64 signed bits comes out negative
      // and is refused too.
      if (!level.is_number_integer() || level.get<std::int64_t>() < 0 ||
          level.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        return engine::Fail(gear + ": part levels are whole numbers from 0, not " + level.dump());
      }
      list.partsToSpawn.push_back(static_cast<std::int32_t>(level.get<std::int64_t>()));
    }
    record.spawnList.push_back(std::move(list));
  }
  return record;
}

// Parses into a separate record first, so the current lists are untouched on failure. On success
// they are replaced as a whole, and references to old entries become invalid.
void GearTableSpawnList::FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) {
  auto record = GearTableSpawnListSaveData::Parse(remoteConfigObject._data, "remote " + remoteConfigObject._key);
  if (!record) {
    engine::LogWarning(record.ErrorMessage(), "; ", key, " keeps its lists");
    return;
  }
  spawnList = std::move(record->spawnList);
}

// Writes just the member, so the caller must have opened the surrounding object and must close it.
void GearTableSpawnList::WriteData(Pellion::JsonTextWriter& out) const {
  out.Key("spawnList");
  out.BeginArray();
  for (const IntList& list : spawnList) {
    out.BeginObject();
    out.Key("partsToSpawn");
    out.Ints(list.partsToSpawn);
    out.EndObject();
  }
  out.EndArray();
}

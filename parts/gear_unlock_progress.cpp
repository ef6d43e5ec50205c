/*
 * Turns remote JSON text into the list of required counts and writes the list back under the same
 * key. FetchData takes over a record only after Parse has accepted the whole text, so a single bad
 * count leaves the old list complete.
 */
#include "parts/gear_unlock_progress.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/platform/json_load.h"
#include "remote/json_text_writer.h"

engine::Result<GearUnlockProgressSaveData> GearUnlockProgressSaveData::Parse(std::string_view text,
                                                                             std::string_view source) {
  const std::string where(source);
  auto json = engine::ParseJson(text, source);
  if (!json) return engine::Fail(json.ErrorMessage());
  if (!json->is_object()) return engine::Fail(where + ": expected a JSON object");
  auto counts = json->find("requiredCountForUnlock");
  if (counts == json->end() || !counts->is_array() || counts->empty()) {
    return engine::Fail(where + ": \"requiredCountForUnlock\" must be a list of at least one count");
  }
  GearUnlockProgressSaveData record;
  for (std::size_t i = 0; i < counts->size(); ++i) {
    const nlohmann::json& n = (*counts)[i];
    // A count written as 1.0 is refused, since it is read as a floating-point number. An unsigned
    // value beyond the signed 64-bit range turns negative in get and fails the lower bound, and
    // 2147483648 fails the upper one, so the cast below cannot cut anything off.
    if (!n.is_number_integer() || n.get<std::int64_t>() < 1 ||
        n.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
      return engine::Fail(where + ": the count for part level " + std::to_string(i) +
                          " must be a whole number of 1 or more, not " + n.dump());
    }
    record.requiredCountForUnlock.push_back(static_cast<std::int32_t>(n.get<std::int64_t>()));
  }
  return record;
}

void GearUnlockProgress::FetchData(const Pellion::RemoteConfigObject& remoteConfigObject) {
  auto record = GearUnlockProgressSaveData::Parse(remoteConfigObject._data, "remote " + remoteConfigObject._key);
  if (!record) {
    engine::LogWarning(record.ErrorMessage(), "; ", key, " keeps its counts");
    return;
  }
  requiredCountForUnlock = std::move(record->requiredCountForUnlock);
}

void GearUnlockProgress::WriteData(Pellion::JsonTextWriter& out) const {
  out.Key("requiredCountForUnlock");
  out.Ints(requiredCountForUnlock);
}

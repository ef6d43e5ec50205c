/*
 * Builds the gear table's authored data by reading an index and then the files it names, in index
 * order, stopping at the first failure and passing its message up. Both Load overloads end in the
 * one that takes a reading function, so the same checks run wherever the text comes from. The two
 * parse functions let the record types check the format first, then add the checks that need the
 * number of part levels. The finished record is handed out as shared and read-only, and a failed
 * load leaves nothing half-filled behind.
 */
#include "parts/gear_table_assets.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_load.h"
#include "parts/gear_table.h"

namespace {

using engine::Fail;
constexpr const char* kIndex = "gear_table.json";

// The key is later joined into "remote/" + key + ".json", so a slash is refused even where the
// path check would accept it: "../crefs" fails here. A null value is not a string, so a missing
// member fails with the same message as one of the wrong type.
engine::Result<std::string> Key(const nlohmann::json& value, const std::string& where) {
  if (!value.is_string()) return Fail(where + " must name a remote file");
  const std::string key = value.get<std::string>();
  if (!engine::Resources::CheckPath(key) || key.find('/') != std::string::npos) {
    return Fail(where + " must be a plain file name, not \"" + key + "\"");
  }
  return key;
}

}  // namespace

engine::Result<std::shared_ptr<const GearTableAssets>> GearTableAssets::Load(const ReadText& read,
                                                                             std::int32_t partLevelCount) {
  auto assets = std::make_shared<GearTableAssets>();
  auto text = read(kIndex);
  if (!text) return Fail(text.ErrorMessage());
  auto json = engine::ParseJson(*text, kIndex);
  if (!json) return Fail(json.ErrorMessage());
  const nlohmann::json& index = *json;
  // The order matters: members are looked up only once the value is known to be an object, and
  // "levels" is indexed only once it is known to exist.
  if (!index.is_object() || !index.contains("levels") || !index["levels"].is_array() || index["levels"].empty()) {
    return Fail(std::string(kIndex) + ": \"levels\" must be a list of at least one table level");
  }

  const nlohmann::json& levels = index["levels"];
  for (std::size_t level = 0; level < levels.size(); ++level) {
    const std::string where = std::string(kIndex) + ": level " + std::to_string(level);
    if (!levels[level].is_array() || levels[level].empty()) return Fail(where + " must name at least one spawn list");
    std::vector<GearTableSpawnList*> named;
    for (const nlohmann::json& entry : levels[level]) {
      auto key = Key(entry, where + ": a spawn list");
      if (!key) return Fail(key.ErrorMessage());
      // Looks for the key among the lists already read. A list named by two levels, or twice in
      // one level, is read once and both entries point to the same object, so a change to it shows
      // in each place.
      GearTableSpawnList* found = nullptr;
      for (const auto& list : assets->spawnLists) {
        if (list->key == *key) found = list.get();
      }
      if (!found) {
        const std::string path = "remote/" + *key + ".json";
        auto listText = read(path);
        if (!listText) return Fail(listText.ErrorMessage());
        auto record = ParseSpawnList(*listText, path, partLevelCount);
        if (!record) return Fail(record.ErrorMessage());
        // The lists are held by unique_ptr, so the raw pointers gathered in the levels stay valid
        // when this vector grows and moves its elements.
        assets->spawnLists.push_back(std::make_unique<GearTableSpawnList>(*key, std::move(record->spawnList)));
        found = assets->spawnLists.back().get();
      }
      named.push_back(found);
    }
    assets->levels.push_back(std::move(named));
  }
  // Both front() calls rely on the checks above: there is at least one level, and each level names
  // at least one list. A first list of two gears fails, since 2 < 3.
  if (assets->levels.front().front()->spawnList.size() < static_cast<std::size_t>(GearTable::kGearsPerFill)) {
    return Fail(std::string(kIndex) + ": the first spawn list of level 0 (the tutorial's table) must hold " +
                std::to_string(GearTable::kGearsPerFill) + " gears, one per table point");
  }

  // Indexing a const JSON object by a missing key is undefined, so contains() is asked first and a
  // null value stands in for a missing member.
  auto unlockKey = Key(index.contains("unlockProgress") ? index["unlockProgress"] : nlohmann::json(),
                       std::string(kIndex) + ": \"unlockProgress\"");
  if (!unlockKey) return Fail(unlockKey.ErrorMessage());
  const std::string path = "remote/" + *unlockKey + ".json";
  auto unlockText = read(path);
  if (!unlockText) return Fail(unlockText.ErrorMessage());
  auto unlock = ParseUnlockProgress(*unlockText, path, partLevelCount);
  if (!unlock) return Fail(unlock.ErrorMessage());
  assets->unlockProgress = std::make_unique<GearUnlockProgress>(*unlockKey, std::move(unlock->requiredCountForUnlock));
  return std::shared_ptr<const GearTableAssets>(std::move(assets));
}

engine::Result<GearTableSpawnListSaveData> GearTableAssets::ParseSpawnList(std::string_view text,
                                                                           std::string_view source,
                                                                           std::int32_t partLevelCount) {
  auto record = GearTableSpawnListSaveData::Parse(text, source);
  if (!record) return Fail(record.ErrorMessage());
  for (std::size_t g = 0; g < record->spawnList.size(); ++g) {
    for (std::int32_t part : record->spawnList[g].partsToSpawn) {
      // Only the upper bound is tested, because the record's parser has already refused negative
      // levels. With 12 part levels, 11 passes and 12 fails.
      if (part >= partLevelCount) {
        return Fail(std::string(source) + ": gear " + std::to_string(g) + ": part level " + std::to_string(part) +
                    " does not exist (levels are 0 to " + std::to_string(partLevelCount - 1) + ")");
      }
    }
  }
  return record;
}

engine::Result<GearUnlockProgressSaveData> GearTableAssets::ParseUnlockProgress(std::string_view text,
                                                                                std::string_view source,
                                                                                std::int32_t partLevelCount) {
  auto unlock = GearUnlockProgressSaveData::Parse(text, source);
  if (!unlock) return Fail(unlock.ErrorMessage());
  // Extra counts are accepted; only a shortage fails, such as 2 counts for 12 part levels.
  if (unlock->requiredCountForUnlock.size() < static_cast<std::size_t>(partLevelCount)) {
    return Fail(std::string(source) + ": " + std::to_string(unlock->requiredCountForUnlock.size()) +
                " unlock counts for " + std::to_string(partLevelCount) + " part levels; every part level needs one");
  }
  return unlock;
}

engine::Result<std::shared_ptr<const GearTableAssets>> GearTableAssets::Load(const engine::Resources& resources,
                                                                             std::int32_t partLevelCount) {
  // The lambda refers to the caller's resources, which is enough because the other overload calls
  // it only before it returns.
  return Load([&resources](std::string_view path) { return resources.ReadText(path); }, partLevelCount);
}

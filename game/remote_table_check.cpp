/*
 * Decides by key which parser a downloaded table must satisfy and returns that parser's error, or
 * success. The parsed result is thrown away: only the verdict counts here. Spawn lists and unlock
 * counts are also checked against the number of part levels in the content.
 */
#include "game/remote_table_check.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "board/board_assets.h"
#include "economy/upgrade_assets.h"
#include "engine/platform/json_int.h"
#include "engine/platform/json_load.h"
#include "parts/gear_part_data.h"
#include "parts/gear_table.h"
#include "parts/gear_table_assets.h"

namespace {

// Needs at least one digit and nothing but digits after the prefix: "GearPart12" passes, while
// "GearPart" and "GearPartMAIN" do not. That is why the keys ending in letters are compared whole
// by the caller.
bool HasNumberAfter(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
  for (char c : key.substr(prefix.size()))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

engine::Status CheckInterval(std::string_view key, std::string_view text) {
  auto json = engine::ParseJson(text, key);
  if (!json) return engine::Fail(json.ErrorMessage());
  if (!json->is_object()) return engine::Fail(std::string(key) + ": expected a JSON object");
  // A missing "interval" is accepted; one that is present must be a whole number, so 0 and 30 pass
  // while -1 and "30" fail.
  if (auto it = json->find("interval"); it != json->end()) {
    std::optional<std::int32_t> seconds = engine::JsonInt32(*it);
    if (!seconds || *seconds < 0)
      return engine::Fail(std::string(key) + ": \"interval\" must be a whole number of seconds, 0 or more");
  }
  return engine::Success();
}

template <typename T>
engine::Status StatusOf(const engine::Result<T>& r) {
  if (!r) return engine::Fail(r.ErrorMessage());
  return engine::Success();
}

}  // namespace

engine::Status CheckRemoteTable(const GameContent& content, std::string_view key, std::string_view text) {
  // With no board loaded the level count is 0, and the parsers below are given that 0 as their
  // limit.
  const std::int32_t levels = content.board ? content.board->LevelCount() : 0;
  if (key == "GearPartMAIN" || HasNumberAfter(key, "GearPart")) return StatusOf(GearPartSaveData::Parse(text, key));
  if (key == "GearTable0tutorial" || HasNumberAfter(key, "GearTable")) {
    auto list = GearTableAssets::ParseSpawnList(text, key, levels);
    if (!list) return engine::Fail(list.ErrorMessage());
    // The tutorial's table is recognised by its place, the first list of the first level, not by
    // its name. Only that one must hold enough gears for a complete fill.
    const bool tutorialTable = content.gearTable && !content.gearTable->levels.empty() &&
                               content.gearTable->levels.front().front()->key == key;
    if (tutorialTable && list->spawnList.size() < static_cast<std::size_t>(GearTable::kGearsPerFill)) {
      return engine::Fail(std::string(key) + ": the tutorial's table needs " +
                          std::to_string(GearTable::kGearsPerFill) + " gears, one per table point");
    }
    return engine::Success();
  }
  if (key == "GearUnlockProgress") return StatusOf(GearTableAssets::ParseUnlockProgress(text, key, levels));
  if (key == UpgradeAssets::kAddKey || key == UpgradeAssets::kIncomeKey)
    return StatusOf(UpgradeAssets::ParseTable(text, key, key));
  if (key == "IS_Interval") return CheckInterval(key, text);
  return Pellion::CheckJsonObject(key, text);
}

Pellion::RemoteTableCheck RemoteTableCheckFor(const GameContent& content) {
  // Captures the content by reference, so each check sees the content as it is at that moment.
  return [&content](std::string_view key, std::string_view text) { return CheckRemoteTable(content, key, text); };
}

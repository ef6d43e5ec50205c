#pragma once
// The authored progression of the gear table, read once and shared by every level: which spawn
// lists each table level uses ("gear_table.json"), the lists themselves and the unlock counts of
// the part levels (each in its remote file's format under "remote/").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/result.h"
#include "parts/gear_table_spawn_list.h"
#include "parts/gear_unlock_progress.h"

struct GearTableAssets {
  std::vector<std::unique_ptr<GearTableSpawnList>> spawnLists;  ///< each asset once, in first-named order
  std::vector<std::vector<GearTableSpawnList*>> levels;         ///< index = table level; its assets in order
  std::unique_ptr<GearUnlockProgress> unlockProgress;

  /// Reads a content file's text by resource path ("remote/GearTable1.json").
  using ReadText = std::function<engine::Result<std::string>(std::string_view path)>;

  /// Reads "gear_table.json" and the files it names. Fails, naming the file and the reason, on
  /// malformed files, a level without spawn lists, a part level outside 0 .. partLevelCount - 1,
  /// a tutorial table (level 0) whose first list holds fewer than three gears, and fewer unlock
  /// counts than part levels.
  static engine::Result<std::shared_ptr<const GearTableAssets>> Load(const ReadText& read, std::int32_t partLevelCount);
  static engine::Result<std::shared_ptr<const GearTableAssets>> Load(const engine::Resources& resources,
                                                                     std::int32_t partLevelCount);

  /// A spawn list's text, checked as Load checks an authored one; `source` starts the message.
  static engine::Result<GearTableSpawnListSaveData> ParseSpawnList(std::string_view text, std::string_view source,
                                                                   std::int32_t partLevelCount);
  /// The unlock counts' text, checked as Load checks the authored file.
  static engine::Result<GearUnlockProgressSaveData> ParseUnlockProgress(std::string_view text, std::string_view source,
                                                                        std::int32_t partLevelCount);
};

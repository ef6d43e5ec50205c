#pragma once
// The file operations of the unlocked-areas record "/UnlockerSaveLoad.dat", keeping the loaded
// record in `instance`. The handler changes the lists entry by entry and saves after each change.
#include <memory>
#include <string>

#include "economy/unlocker_save_load_record.h"
#include "engine/result.h"

struct UnlockerSaveLoad {
  /// The loaded record (not saved); empty until Load.
  static std::shared_ptr<UnlockerSaveLoadRecord> instance;

  /// The persistent data folder followed by "/UnlockerSaveLoad.dat".
  static std::string FilePath();
  /// Reads the record into `instance`; without one (or with a damaged one, which is moved aside)
  /// makes a new record and writes it.
  static void Load();
  /// Writes `instance` crash-safely; a failed write is logged, owed and tried again later.
  static engine::Status Save();
};

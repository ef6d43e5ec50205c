/*
 * Provides the core save object at startup, writing its file when no record could be loaded. The
 * record has no fields, so a successful load only proves that the file decodes, and both paths put
 * a new object in `instance`.
 */
#include "core/save_load_system.h"

#include <filesystem>

#include "core/owed_saves.h"
#include "core/save_file.h"
#include "core/save_load_system_record.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"

std::shared_ptr<SaveLoadSystem> SaveLoadSystem::instance;

std::string SaveLoadSystem::FilePath() { return engine::PersistentDataPath() + "/OrvikCore.dat"; }

void SaveLoadSystem::Load() {
  // A damaged core save is set aside by LoadRecordFile and then made anew like a missing one.
  if (LoadRecordFile<SaveLoadSystemRecord>(FilePath())) {
    instance = std::make_shared<SaveLoadSystem>();
    return;
  }
  // Set before saving, so the game has its core save object even if the write fails.
  instance = std::make_shared<SaveLoadSystem>();
  engine::LogInfo("core save created: ", FilePath());
  Save();
}

void SaveLoadSystem::Save() {
  const std::string path = FilePath();
  // The path is captured by value, so the write can run again after this call has returned.
  if (auto s = owed_saves::SaveOrOwe(path, nullptr, [path] { return SaveRecordFile(path, SaveLoadSystemRecord{}); });
      !s)
    engine::LogError("core save not written, to be tried again: ", s.ErrorMessage());
}

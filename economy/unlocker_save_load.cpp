/*
 * Moves the unlock record between its file and the shared instance. Load always leaves an instance
 * behind, read or new, and has to run before Save, which fails without one. Saving hands
 * owed_saves a function that can be run again after a failed write.
 */
#include "economy/unlocker_save_load.h"

#include <filesystem>
#include <utility>

#include "core/owed_saves.h"
#include "core/save_file.h"
#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/persistent_data.h"

std::shared_ptr<UnlockerSaveLoadRecord> UnlockerSaveLoad::instance;

std::string UnlockerSaveLoad::FilePath() { return engine::PersistentDataPath() + "/UnlockerSaveLoad.dat"; }

void UnlockerSaveLoad::Load() {
  const std::string path = FilePath();
  // A run killed between writing its temporary and renaming it leaves the temporary behind.
  engine::RemoveLeftoverTemporaries(std::filesystem::path(path).parent_path(), "UnlockerSaveLoad.dat");
  if (std::optional<UnlockerSaveLoadRecord> loaded = LoadRecordFile<UnlockerSaveLoadRecord>(path)) {
    instance = std::make_shared<UnlockerSaveLoadRecord>(std::move(*loaded));
    return;
  }
  // The new record has no lists yet; the handler's Init fills them from the level.
  instance = std::make_shared<UnlockerSaveLoadRecord>();
  engine::LogInfo("unlocker save created: ", path);
  (void)Save();
}

engine::Status UnlockerSaveLoad::Save() {
  if (!instance) {
    engine::LogError("unlocker save not written: nothing loaded (UnlockerSaveLoad::Load runs first)");
    return engine::Fail("unlocker save: no record loaded");
  }
  const std::string path = FilePath();
  // A retry writes the record as it is then, unless a later load has replaced it.
  engine::Status written = owed_saves::SaveOrOwe(path, nullptr, [path, record = std::weak_ptr(instance)] {
    // The weak pointer does not keep a replaced record alive. If it is gone or no longer the
    // instance, the retry reports success without writing, so old states cannot overwrite the
    // newer ones.
    const std::shared_ptr<UnlockerSaveLoadRecord> r = record.lock();
    if (!r || r != instance) return engine::Success();
    return SaveRecordFile(path, *r);
  });
  if (!written) engine::LogError("unlocker save not written, to be tried again: ", written.ErrorMessage());
  return written;
}

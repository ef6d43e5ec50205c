/*
 * Keeps the board save as one shared record in memory and moves it to and from its file. Load
 * replaces the record and notes which path it belongs to; Save writes it back and leaves a failed
 * write to owed_saves, to be tried again. The noted path ties the record to a data folder, so
 * LoadedHere and late retries can tell whether it still belongs there.
 */
#include "board/main_save_load.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/owed_saves.h"
#include "core/save_file.h"
#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/persistent_data.h"

std::shared_ptr<MainSaveLoad> MainSaveLoad::instance;

namespace {
// The file `instance` belongs to.
std::string& InstancePath() {
  static std::string path;
  return path;
}
}  // namespace

std::string MainSaveLoad::FilePath() { return engine::PersistentDataPath() + "/MainSaveLoad.dat"; }

bool MainSaveLoad::LoadedHere() { return instance && InstancePath() == FilePath(); }

void MainSaveLoad::Load() {
  const std::string path = FilePath();
  // Set before the read, so a retry still owed to another folder's file finds a different path and
  // does not write this record there.
  InstancePath() = path;
  // A run killed between writing its temporary and renaming it leaves the temporary behind.
  engine::RemoveLeftoverTemporaries(std::filesystem::path(path).parent_path(), "MainSaveLoad.dat");
  if (std::optional<MainSaveLoad> loaded = LoadRecordFile<MainSaveLoad>(path)) {
    instance = std::make_shared<MainSaveLoad>(std::move(*loaded));
    return;
  }
  instance = std::make_shared<MainSaveLoad>();
  engine::LogInfo("board save created: ", path);
  (void)Save();
}

engine::Status MainSaveLoad::Save() {
  if (!instance) {
    engine::LogError("board save not written: nothing loaded (MainSaveLoad::Load runs first)");
    return engine::Fail("board save: no record loaded");
  }
  const std::string path = FilePath();
  // A retry writes the record as it is then, while it is still this file's.
  engine::Status written = owed_saves::SaveOrOwe(path, nullptr, [path, first = true]() mutable {
    // The first call writes whatever path the record came from; exchange then leaves `first`
    // false, so later calls go by the path alone. A call with no record, or with another folder's,
    // reports success without writing.
    const bool ours = std::exchange(first, false) || InstancePath() == path;
    if (!instance || !ours) return engine::Success();
    return SaveRecordFile(path, *instance);
  });
  if (!written) {
    engine::LogError("board save not written, to be tried again: ", written.ErrorMessage());
    return written;
  }
  // Reached only after a successful write, which makes this file the record's home.
  InstancePath() = path;
  return written;
}

#include "board/main_save_load.h"

#include <filesystem>
#include <system_error>

#include "core/save_file.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"

std::shared_ptr<MainSaveLoad> MainSaveLoad::instance;

namespace {
// The file `instance` belongs to.
std::string& InstancePath() {
  static std::string path;
  return path;
}
// A run killed between writing its temporary file and renaming it leaves the temporary behind;
// no run writes this board's save but the one starting now, so what is left is garbage.
void RemoveLeftoverTemporaries(const std::filesystem::path& save) {
  namespace fs = std::filesystem;
  const std::string prefix = save.filename().string() + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(save.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
    if (fs::remove(it->path(), ec))
      engine::LogInfo("board save: removed ", name, ", left by a run that stopped mid-save");
  }
}

}  // namespace

std::string MainSaveLoad::FilePath() { return engine::PersistentDataPath() + "/MainSaveLoad.dat"; }

bool MainSaveLoad::LoadedHere() { return instance && InstancePath() == FilePath(); }

void MainSaveLoad::Load() {
  const std::string path = FilePath();
  InstancePath() = path;
  RemoveLeftoverTemporaries(path);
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
  engine::Status written = SaveRecordFile(path, *instance);
  if (!written) {
    engine::LogError("board save not written: ", written.ErrorMessage());
    return written;
  }
  InstancePath() = path;
  return written;
}

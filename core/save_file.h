#pragma once
// The game's save conventions. Every save file holds one NRBF graph whose root is one record.
// Saving writes a temporary file beside the target, syncs it, renames it over the target and
// syncs the folder, so a crash leaves either the old file or the new one. Loading tells an
// absent file from a loaded record; a file that cannot be read or decoded, or that holds another
// record class, is moved aside to "<name>.bad", logged in one line, and treated as absent, so
// the game starts without it instead of failing on every launch.
//
//   if (auto r = LoadRecordFile<MainSaveLoad>(dir / "MainSaveLoad.dat")) { ... } else { fresh record }
//   SaveRecordFile(dir / "MainSaveLoad.dat", record);
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/platform/atomic_file.h"
#include "engine/result.h"
#include "nrbf/error.h"
#include "nrbf/record_codec.h"

/// folder / fileName, refusing names that are empty or could leave the folder ("..", separators).
engine::Result<std::filesystem::path> SaveFilePath(const std::filesystem::path& folder, std::string_view fileName);

namespace save_file_detail {
/// WriteFileAtomic, unless a test has made saves fail.
engine::Status WriteSaveBytes(const std::filesystem::path& path, const engine::Bytes& bytes);
/// The file's bytes, or nothing when it is absent or was unreadable (then it was set aside).
std::optional<engine::Bytes> ReadSaveBytes(const std::filesystem::path& path);
/// Moves a damaged file aside and logs the file, the offset and the reason.
void SetAside(const std::filesystem::path& path, const nrbf::Error& error);
}  // namespace save_file_detail

/// Writes record crash-safely; on failure the old file is untouched and the error names the path.
template <nrbf::DescribedRecord R>
engine::Status SaveRecordFile(const std::filesystem::path& path, const R& record) {
  return save_file_detail::WriteSaveBytes(path, nrbf::Encode(record));
}

/// While stopped (a reset removing the saves), every save is refused: nothing is written, the call
/// reports success and nothing becomes owed, since the state it would write is going away.
void SetSavingStopped(bool stopped);
bool SavingStopped();

/// Test hook: while set, every save for which it returns true fails as a full disk would, and
/// the file is left as it was. Null restores normal saving.
using SaveFailureForTests = bool (*)(const std::filesystem::path&);
void SetSaveFailureForTests(SaveFailureForTests fails);

/// The record saved at path, or nothing when there is none (a damaged file counts as none).
template <nrbf::DescribedRecord R>
std::optional<R> LoadRecordFile(const std::filesystem::path& path) {
  std::optional<engine::Bytes> bytes = save_file_detail::ReadSaveBytes(path);
  if (!bytes) return std::nullopt;
  nrbf::Result<R> record = nrbf::Decode<R>(*bytes);
  if (!record) {
    save_file_detail::SetAside(path, record.GetError());
    return std::nullopt;
  }
  return std::move(record).Value();
}

#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file beside the target,
// is flushed to disk and renamed over the target, then the folder is synced: a crash at any
// point leaves either the old file or the new one, never a torn mix.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

/// Reads a whole regular file, refusing larger files than maxBytes and anything but a regular
/// file (a FIFO, a folder, a device), which it opens without blocking.
Result<Bytes> ReadFileBytes(const std::filesystem::path& path, std::uint64_t maxBytes);
/// Writes bytes so that the target holds either its old or its new contents after any crash.
/// Inside a FolderSyncBatch the folder's sync after the rename waits for the batch's end.
Status WriteFileAtomic(const std::filesystem::path& path, const void* data, std::size_t size);
inline Status WriteFileAtomic(const std::filesystem::path& path, const Bytes& bytes) {
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline Status WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomic(path, text.data(), text.size());
}
/// While one is open on this thread, the folder syncs that follow WriteFileAtomic's renames are
/// left to its end, where each folder renamed into is synced once: a frame that writes several
/// files in one folder pays one folder sync. Until then a power loss may take back the renames
/// (each target then holds its old contents); a killed process loses none of them. Batches nest;
/// the outermost one syncs.
class FolderSyncBatch {
 public:
  FolderSyncBatch();
  ~FolderSyncBatch();
  FolderSyncBatch(const FolderSyncBatch&) = delete;
  FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;
};
/// Folder syncs left to the open batch (distinct folders); 0 outside one.
std::size_t PendingFolderSyncs();

/// Damaged files kept per name: "<name>.bad" (the newest), "<name>.bad.1", ... "<name>.bad.4".
inline constexpr int kKeptAside = 5;
/// Renames a damaged file (or folder) to "<name>.bad" so the game can start without it; earlier
/// ones move up to "<name>.bad.1" and so on, and the oldest beyond kKeptAside goes. Returns the new
/// path, or an error when it could not be moved. A kept one that cannot be removed stays, and
/// the others turn over below it.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);
/// True for the names WriteFileAtomic gives its temporaries: "<target>.tmp<pid>-<number>".
bool IsTemporaryName(std::string_view name);
/// Removes the temporaries that runs stopped mid-save left in folder (only those of the target
/// file onlyOf when it is given) and logs each; returns how many went.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder, std::string_view onlyOf = {});
/// True when the name can be used as one file name inside a folder: not empty, no path
/// separators, not ".", no "..", no NUL or control characters.
bool IsSafeFileName(std::string_view name);

/// Test hook: when set, WriteFileAtomic calls it after the temporary file is written and synced
/// and before the rename (a test aborts the process there to simulate a crash mid-save).
void SetBeforeRenameHookForTests(void (*hook)());

}  // namespace engine

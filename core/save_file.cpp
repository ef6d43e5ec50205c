/*
 * Checks save names and moves raw bytes between memory and disk for the record templates in the
 * header. A write has to pass the stop flag and then the test hook before it reaches the file. A
 * read gives bytes or nothing, and a file that exists but cannot be read is moved aside on the
 * way. Decoding happens in the header, which comes back to SetAside when it fails, so both kinds
 * of damage end in the same move and log line.
 */
#include "core/save_file.h"

#include <system_error>

#include "engine/log.h"
#include "nrbf/limits.h"

namespace fs = std::filesystem;

engine::Result<fs::path> SaveFilePath(const fs::path& folder, std::string_view fileName) {
  // The check has to come before the join: appending an absolute path with "/" would drop the
  // folder altogether.
  if (!engine::IsSafeFileName(fileName)) {
    return engine::Fail("unsafe save file name \"" + std::string(fileName) + "\" (empty, \"..\" or a separator)");
  }
  return folder / fs::path(std::string(fileName));
}

namespace {
// Returns a reference to the one static pointer, so the setter and WriteSaveBytes work on the same
// hook.
SaveFailureForTests& InjectedFailure() {
  static SaveFailureForTests fails = nullptr;
  return fails;
}
}  // namespace

void SetSaveFailureForTests(SaveFailureForTests fails) { InjectedFailure() = fails; }

namespace {
bool gSavingStopped = false;
}  // namespace

void SetSavingStopped(bool stopped) { gSavingStopped = stopped; }
bool SavingStopped() { return gSavingStopped; }

namespace save_file_detail {
engine::Status WriteSaveBytes(const fs::path& path, const engine::Bytes& bytes) {
  // Tested before the hook, so a stopped save reports success even while a test makes saves fail.
  if (SavingStopped()) {
    engine::LogDebug("not saving ", path.string(), ": saving is stopped for a reset");
    return engine::Success();
  }
  if (InjectedFailure() && InjectedFailure()(path)) {
    return engine::Fail("cannot write " + path.string() + ": No space left on device (injected by a test)");
  }
  return engine::WriteFileAtomic(path, bytes);
}

namespace {
void MoveAsideAndLog(const fs::path& path, const std::string& reason) {
  engine::Result<fs::path> moved = engine::MoveAside(path);
  if (moved) {
    engine::LogError("save file ", path.string(), " cannot be loaded (", reason, "); moved it to ",
                     moved.Value().string(), " and starting without it");
  } else {
    // A folder in the save's own place also takes every later save of it.
    std::error_code ec;
    // symlink_status looks at the path itself, so a link to a folder does not count as a folder.
    // The error code overload keeps a failed lookup from throwing; it then reads as no folder.
    const bool folder = fs::is_directory(fs::symlink_status(path, ec));
    engine::LogError("save file ", path.string(), " cannot be loaded (", reason, ") and ", moved.ErrorMessage(),
                     "; starting without it", folder ? ", and it cannot be saved until that folder is moved away" : "");
  }
}
}  // namespace

std::optional<engine::Bytes> ReadSaveBytes(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;  // nothing saved yet
  // The size limit is taken from the nrbf defaults instead of being a second number to keep in
  // step.
  engine::Result<engine::Bytes> bytes = engine::ReadFileBytes(path, nrbf::Limits{}.maxFileBytes);
  if (!bytes) {
    MoveAsideAndLog(path, bytes.ErrorMessage());
    return std::nullopt;
  }
  return std::move(bytes.Value());
}

void SetAside(const fs::path& path, const nrbf::Error& error) { MoveAsideAndLog(path, error.Text()); }
}  // namespace save_file_detail

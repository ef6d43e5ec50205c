#pragma once
// Reads and writes one value's record file through the game's save conventions.
#include <filesystem>
#include <optional>

#include "core/owed_saves.h"
#include "core/save_file.h"
#include "engine/log.h"

namespace Orvik::Cref {

/// Runs write, which saves the value's record as the value is when it runs; a failed one stays
/// owed and runs again later (owed_saves).
inline void SaveCrefFile(const std::filesystem::path& path, const void* owner, owed_saves::Write write) {
  if (auto s = owed_saves::SaveOrOwe(path, owner, std::move(write)); !s)
    engine::LogError("value not saved, to be tried again: ", s.ErrorMessage());
}

/// The record in the file, or nothing when there is none; a damaged file or one holding another
/// record class is set aside and counts as none.
template <typename Record>
std::optional<Record> LoadCrefRecord(const std::filesystem::path& path) {
  return LoadRecordFile<Record>(path);
}

}  // namespace Orvik::Cref

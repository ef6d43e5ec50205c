#pragma once
// Reads and writes one value's record file through the game's save conventions.
#include <filesystem>
#include <optional>

#include "core/save_file.h"
#include "engine/log.h"

namespace Orvik::Cref {

template <typename Record>
void SaveCrefRecord(const std::filesystem::path& path, const Record& record) {
  if (auto s = SaveRecordFile(path, record); !s) engine::LogError("value not saved: ", s.ErrorMessage());
}

/// The record in the file, or nothing when there is none; a damaged file or one holding another
/// record class is set aside and counts as none.
template <typename Record>
std::optional<Record> LoadCrefRecord(const std::filesystem::path& path) {
  return LoadRecordFile<Record>(path);
}

}  // namespace Orvik::Cref

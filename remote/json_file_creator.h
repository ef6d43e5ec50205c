#pragma once
// Writes one data asset as its remote table's JSON file: <dataDirPath>/<dataFileName>.json.
#include <string>
#include <string_view>

#include "engine/result.h"
#include "remote/data_holder.h"

namespace Pellion {

struct JsonFileCreator {
  std::string dataDirPath;
  std::string dataFileName;

  /// The asset's fields as pretty-printed JSON, under the member names its parser reads; fails on
  /// a value JSON cannot hold (a float that is not finite, a text that is not UTF-8).
  static engine::Result<std::string> Text(const DataHolder& data);

  /// Writes Text(data) to the file.
  engine::Status Save(const DataHolder& data) const;
  /// Creates the folder if needed and writes `text` crash-safely over any earlier file. Refuses a
  /// file name that is not one safe name inside the folder.
  engine::Status SaveText(std::string_view text) const;
};

}  // namespace Pellion

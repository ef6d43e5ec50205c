#pragma once
// The debug tools' exporter: writes every data asset it is given as the JSON file the remote table
// server serves for its key, <desktop>/<folderName>/DataFiles/<key>.json, so a table can be edited
// from the values the game has now.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/platform/environment.h"
#include "engine/result.h"
#include "remote/data_holder.h"
#include "remote/json_file_creator.h"

namespace Pellion {

class JsonFileMaker : public engine::Component {
 public:
  static constexpr const char* kDefaultFolderName = "Ravelock";

  /// The folder on the desktop the files go under; one safe file name.
  std::string folderName = kDefaultFolderName;
  /// The assets to write, each named by its remote key; not owned, they outlive the exporter.
  std::vector<const DataHolder*> dataAssets;
  /// The creator of the last file written.
  JsonFileCreator jsonFileCreator;

  /// Writes one file per asset and logs "Files created at <folder>"; returns that folder. Refuses,
  /// writing nothing, when the folder name is unset or unsafe, an asset is missing, has no safe
  /// key or shares its key with another, or a value has no JSON form. `env` finds the desktop.
  engine::Result<std::filesystem::path> SaveData(const engine::EnvLookup& env = engine::ProcessEnvironment());
};

}  // namespace Pellion

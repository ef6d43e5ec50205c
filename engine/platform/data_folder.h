#pragma once
// The persistent data folder: saves, preferences and logs live here. Chosen once at start-up
// from `--data-dir`, else $XDG_DATA_HOME/ravelock, else $HOME/.local/share/ravelock.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/environment.h"
#include "engine/result.h"

namespace engine {

class DataFolder {
 public:
  /// Works out where the folder is without touching the disk. An empty explicitDir means "not
  /// given". Fails when neither an explicit folder, an absolute $XDG_DATA_HOME nor $HOME is there.
  static Result<std::filesystem::path> Locate(const std::filesystem::path& explicitDir, const EnvLookup& env);
  /// Locates the folder and creates it when missing; fails with the reason when it cannot be
  /// created or written to.
  static Result<DataFolder> Open(const std::filesystem::path& explicitDir = {},
                                 const EnvLookup& env = ProcessEnvironment());

  const std::filesystem::path& Path() const { return path_; }
  /// The folder as text without a trailing separator, ready for `Text() + "/OrvikCore.dat"`.
  std::string Text() const { return path_.string(); }
  /// A path inside the folder; `name` is relative ("Cref/7.sav").
  std::filesystem::path File(std::string_view name) const { return path_ / name; }

 private:
  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace engine

#pragma once
// Read-only resources by path from the content folder. Resource paths are relative and use '/';
// none can reach outside the folder (absolute paths and ".." are refused).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/environment.h"
#include "engine/platform/json_load.h"
#include "engine/result.h"

namespace engine {

class Resources {
 public:
  /// Uses `root` as the content folder; fails when it is not a folder.
  static Result<Resources> At(const std::filesystem::path& root);
  /// Finds the content folder: explicitDir when given, else $RAVELOCK_CONTENT, else the first
  /// folder of <exeDir>/content, <exeDir>/../share/ravelock/content, <exeDir>/../content. A
  /// setting that names no folder is an error, not a reason to look elsewhere.
  static Result<Resources> Find(const std::filesystem::path& explicitDir = {},
                                const EnvLookup& env = ProcessEnvironment(),
                                const std::filesystem::path& exeDir = ExecutableDir());
  /// The folder holding the running program (empty when it cannot be told).
  static std::filesystem::path ExecutableDir();
  /// Ok when `resourcePath` is relative, not empty and has no "..", NUL or control characters.
  static Status CheckPath(std::string_view resourcePath);

  const std::filesystem::path& Root() const { return root_; }
  /// The file behind `resourcePath`, which may leave out the extension: "PlenaraSettings" finds
  /// "PlenaraSettings.json". Fails when no such file exists or the path is refused.
  Result<std::filesystem::path> Locate(std::string_view resourcePath) const;
  bool Exists(std::string_view resourcePath) const { return Locate(resourcePath).Ok(); }
  /// The whole file as text.
  Result<std::string> ReadText(std::string_view resourcePath, std::uint64_t maxBytes = kMaxJsonFileBytes) const;
  /// The file parsed as JSON; errors name the file and the problem.
  Result<nlohmann::json> LoadJson(std::string_view resourcePath) const;
  /// Every file's resource path (with extension), sorted; those ending in `extension` when given.
  std::vector<std::string> List(std::string_view extension = {}) const;

 private:
  explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path root_;
};

}  // namespace engine

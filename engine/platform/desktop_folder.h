#pragma once
// The user's desktop folder, where the debug data exporter writes its files. Read from the XDG
// user-dirs file (XDG_DESKTOP_DIR), else ~/Desktop, else the home folder itself.
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/platform/environment.h"
#include "engine/result.h"

namespace engine {

class DesktopFolder {
 public:
  /// The first existing folder of: XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (or
  /// ~/.config/user-dirs.dirs), $HOME/Desktop, $HOME. Fails only when $HOME is unusable.
  static Result<std::filesystem::path> Find(const EnvLookup& env = ProcessEnvironment());
  /// The value of `key` in the text of a user-dirs.dirs file, with a leading $HOME expanded;
  /// nothing when the key is absent or its value is not a quoted absolute or $HOME path.
  static std::optional<std::filesystem::path> ParseUserDirs(std::string_view text, std::string_view key,
                                                            const std::filesystem::path& home);
};

}  // namespace engine

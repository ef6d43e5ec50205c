/*
 * Turns an explicit path, or else the XDG_DATA_HOME and HOME variables, into one normalised path,
 * then makes sure a writable folder is there. Open runs Locate first and goes to the disk only
 * once it has a path, so a failed lookup creates nothing.
 */
#include "engine/platform/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
// Without a trailing separator, so that `Text() + "/name"` never holds "//".
fs::path Tidy(fs::path p) {
  p = p.lexically_normal();
  // After normalising, "/srv/game/" has an empty last part, so its parent "/srv/game" is taken.
  // The root "/" has no relative part and stays whole.
  if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();
  return p;
}
}  // namespace

Result<fs::path> DataFolder::Locate(const fs::path& explicitDir, const EnvLookup& env) {
  if (!explicitDir.empty()) {
    std::error_code ec;
    // A relative folder is fixed against the current directory now, so a later change of directory
    // does not move it.
    fs::path absolute = fs::absolute(explicitDir, ec);
    if (ec) return Fail("cannot use data folder " + explicitDir.string() + ": " + ec.message());
    return Tidy(absolute);
  }
  // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    return Tidy(fs::path(*xdg) / "ravelock");
  }
  if (auto home = env("HOME"); home && !home->empty() && fs::path(*home).is_absolute()) {
    return Tidy(fs::path(*home) / ".local" / "share" / "ravelock");
  }
  return Fail(
      "cannot find the data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; "
      "pass --data-dir DIR");
}

Result<DataFolder> DataFolder::Open(const fs::path& explicitDir, const EnvLookup& env) {
  auto located = Locate(explicitDir, env);
  if (!located) return Fail(located.ErrorMessage());
  const fs::path& path = located.Value();
  std::error_code ec;
  if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
    return Fail("the data folder " + path.string() + " exists but is not a folder");
  }
  fs::create_directories(path, ec);
  if (ec) return Fail("cannot create the data folder " + path.string() + ": " + ec.message());
  // create_directories also succeeds on an existing read-only folder, so permission is tested
  // separately. Making files in a folder needs search permission (X_OK) as well as write.
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    return Fail("cannot write to the data folder " + path.string() + ": " + std::strerror(errno));
  }
  return DataFolder(path);
}

}  // namespace engine

/*
 * Settles on a content folder once, then answers every lookup relative to it. Find picks the
 * folder and hands it to At, which checks it and builds the object around an absolute root. Locate
 * vets a resource path with CheckPath before touching the disk, and ReadText and LoadJson both go
 * through Locate, so they share its rules and its error texts. Failures travel back as Result or
 * Status values.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <array>

#include "engine/platform/atomic_file.h"
#include "engine/platform/printable.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The error_code overload turns a missing or unreadable path into plain false instead of an
// exception; IsFile does the same.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Escapes the path for error texts, which matters most when the complaint is about a control
// character in it.
std::string Quoted(std::string_view text) { return "\"" + Printable(text) + "\""; }
}  // namespace

Result<Resources> Resources::At(const fs::path& root) {
  if (!IsFolder(root)) return Fail("content folder " + root.string() + " is not a folder");
  std::error_code ec;
  fs::path absolute = fs::absolute(root, ec);
  // An absolute root keeps working if the current folder changes later. Normalizing turns
  // "/app/bin/../content" into "/app/content"; if no absolute form can be had, the root is used as
  // given.
  return Resources(ec ? root : absolute.lexically_normal());
}

Result<Resources> Resources::Find(const fs::path& explicitDir, const EnvLookup& env, const fs::path& exeDir) {
  if (!explicitDir.empty()) return At(explicitDir);
  // A variable set to an empty string counts as unset, so the search goes on to the program's
  // folder.
  if (auto fromEnv = env("RAVELOCK_CONTENT"); fromEnv && !fromEnv->empty()) {
    if (!IsFolder(*fromEnv)) return Fail("RAVELOCK_CONTENT names " + *fromEnv + ", which is not a folder");
    return At(*fromEnv);
  }
  std::string tried;
  if (!exeDir.empty()) {
    const std::array<fs::path, 3> candidates = {exeDir / "content", exeDir / ".." / "share" / "ravelock" / "content",
                                                exeDir / ".." / "content"};
    for (const fs::path& c : candidates) {
      if (IsFolder(c)) return At(c);
      tried += (tried.empty() ? "" : ", ") + c.lexically_normal().string();
    }
  }
  return Fail("cannot find the content folder (looked in: " + (tried.empty() ? std::string("nowhere") : tried) +
              "); set RAVELOCK_CONTENT to it");
}

fs::path Resources::ExecutableDir() {
  std::error_code ec;
  // On Linux this link points at the running program's file. Without it the result is empty, and
  // Find then skips the folders beside the program.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

Status Resources::CheckPath(std::string_view resourcePath) {
  if (resourcePath.empty()) return Fail("empty resource path");
  for (unsigned char c : resourcePath) {
    if (c < 0x20 || c == 0x7f) return Fail("resource path " + Quoted(resourcePath) + " holds a control character");
  }
  if (resourcePath.front() == '/' || resourcePath.front() == '\\') {
    return Fail("resource path " + Quoted(resourcePath) + " is absolute; resources are relative to the content folder");
  }
  // Refuse ".." as a whole component only: "a..b.json" is an ordinary name.
  size_t start = 0;
  // Walks the components, with both slashes as separators. For "remote/..", the first is 0 to 6
  // ("remote"), the second 7 to 9 (".."), which is refused. A trailing slash only yields one last
  // empty component.
  while (start <= resourcePath.size()) {
    size_t end = resourcePath.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = resourcePath.size();
    if (resourcePath.substr(start, end - start) == "..") {
      return Fail("resource path " + Quoted(resourcePath) + " leaves the content folder");
    }
    start = end + 1;
  }
  return Success();
}

Result<fs::path> Resources::Locate(std::string_view resourcePath) const {
  // Must come before the join below: joining an absolute path with / would drop root_ altogether.
  if (auto ok = CheckPath(resourcePath); !ok) return Fail(ok.ErrorMessage());
  fs::path exact = root_ / fs::path(resourcePath);
  if (IsFile(exact)) return exact;
  fs::path withJson = exact;
  // Appends rather than replaces an extension, so "a.b" is tried as "a.b.json". An exact match has
  // already won by then.
  withJson += ".json";
  if (IsFile(withJson)) return withJson;
  return Fail("resource " + Quoted(resourcePath) + " not found in " + root_.string());
}

Result<std::string> Resources::ReadText(std::string_view resourcePath, std::uint64_t maxBytes) const {
  auto path = Locate(resourcePath);
  if (!path) return Fail(path.ErrorMessage());
  auto bytes = ReadFileBytes(*path, maxBytes);
  if (!bytes) return Fail(bytes.ErrorMessage());
  return std::string(bytes->begin(), bytes->end());
}

Result<nlohmann::json> Resources::LoadJson(std::string_view resourcePath) const {
  auto path = Locate(resourcePath);
  if (!path) return Fail(path.ErrorMessage());
  return LoadJsonFile(*path);
}

std::vector<std::string> Resources::List(std::string_view extension) const {
  std::vector<std::string> out;
  std::error_code ec;
  // Folder links are not followed, so a link loop cannot make this endless.
  for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = it->path().lexically_relative(root_).generic_string();
    if (!extension.empty() && !(rel.size() >= extension.size() && rel.ends_with(extension))) continue;
    out.push_back(std::move(rel));
  }
  // Directory order is unspecified, so sorting is what makes the list the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine

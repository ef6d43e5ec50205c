/*
 * Finds the desktop folder by trying sources in turn: the user-dirs file, a Desktop folder in the
 * home folder, then the home folder. Find settles HOME first, because both the default config path
 * and any $HOME in the file depend on it. ParseUserDirs works on text alone and does not check
 * that its result exists; Find does that before using it.
 */
#include "engine/platform/desktop_folder.h"

#include <string>

#include "engine/platform/atomic_file.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Without a trailing separator, so that `Text() + "/name"` never holds "//".
fs::path Tidy(fs::path p) {
  p = p.lexically_normal();
  if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();
  return p;
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  // The error_code form makes a missing or unreadable path count as "no folder" instead of
  // throwing.
  return fs::is_directory(p, ec);
}
}  // namespace

std::optional<fs::path> DesktopFolder::ParseUserDirs(std::string_view text, std::string_view key,
                                                     const fs::path& home) {
  std::optional<fs::path> found;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // Without a newline the last line is the whole rest, and emptying text ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    // The whole name is compared, so XDG_DESKTOP_DIRX does not match XDG_DESKTOP_DIR.
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != key) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // The size test keeps a lone quote, which is both first and last character, from passing as a
    // quoted value.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // The file is written for a shell: a backslash quotes the next character.
    std::string unquoted;
    for (size_t i = 0; i < value.size(); ++i) {
      // A backslash at the very end has nothing to quote and is kept.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      unquoted += value[i];
    }
    fs::path path;
    if (unquoted == "$HOME" || unquoted.rfind("$HOME/", 0) == 0) {
      // The slash after $HOME is skipped too: joining home with "/Desktop" would give "/Desktop",
      // as an absolute right side replaces the left. For "$HOME/Desktop" substr(6) leaves
      // "Desktop"; for a bare "$HOME" substr(5) is empty.
      path = home / unquoted.substr(unquoted.size() > 5 ? 6 : 5);
    } else if (unquoted.rfind("${HOME}", 0) == 0 && (unquoted.size() == 7 || unquoted[7] == '/')) {
      path = home / unquoted.substr(unquoted.size() > 7 ? 8 : 7);
    } else if (!unquoted.empty() && unquoted.front() == '/') {
      path = unquoted;
    } else {
      // A relative value, or one such as "$HOMEWORK/x", is skipped and leaves an earlier match in
      // place.
      continue;
    }
    found = Tidy(path);  // a later line wins, as when a shell sources the file
  }
  return found;
}

Result<fs::path> DesktopFolder::Find(const EnvLookup& env) {
  auto homeText = env("HOME");
  if (!homeText || homeText->empty() || !fs::path(*homeText).is_absolute()) {
    return Fail("cannot find the desktop folder: HOME is not set to an absolute path");
  }
  fs::path home = Tidy(*homeText);
  fs::path config = home / ".config";
  if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) config = *xdg;

  // The file is a few lines; anything much larger is not a user-dirs file.
  if (auto bytes = ReadFileBytes(config / "user-dirs.dirs", 64 * 1024)) {
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto desktop = ParseUserDirs(text, "XDG_DESKTOP_DIR", home); desktop && IsFolder(*desktop)) return *desktop;
  }
  if (IsFolder(home / "Desktop")) return home / "Desktop";
  return home;
}

}  // namespace engine

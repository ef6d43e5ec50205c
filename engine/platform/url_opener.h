#pragma once
// Opens web addresses in the user's browser by running `xdg-open URL` from an argument vector
// (never through a shell). Only plain http and https addresses pass; everything else is refused
// with a log line. The launcher is injectable so tests never start a browser.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

/// Starts a program from its argument vector; the default is SpawnProgram.
using ProgramLauncher = std::function<Status(const std::vector<std::string>& argv)>;

class UrlOpener {
 public:
  /// Runs xdg-open through SpawnProgram.
  UrlOpener();
  explicit UrlOpener(ProgramLauncher launcher) : launcher_(std::move(launcher)) {}

  /// Checks the address and hands it to the launcher as {"xdg-open", url}.
  Status Open(std::string_view url);
  /// Ok for "http://" or "https://" (any case) with a host, at most 4096 characters drawn from
  /// letters, digits and - . _ ~ : / ? # @ % + , = only. Spaces, control characters and shell
  /// metacharacters ($ ` ; & | < > ( ) ' " \ * ! [ ] { } ^) are refused even though no shell
  /// is involved, since xdg-open itself is a shell script.
  static Status CheckUrl(std::string_view url);

 private:
  ProgramLauncher launcher_;
};

}  // namespace engine

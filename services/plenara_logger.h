#pragma once
// The publisher services' levelled log: a line is written when the settings' log level reaches
// the line's level (Warning while no settings are loaded). Debug lines carry the info prefix.
#include <string_view>

#include "engine/log.h"

namespace Quorvel {

class PlenaraLogger {
 public:
  template <typename... Args>
  static void Error(const Args&... a) {
    Write(1, "[PLENARA][ERROR] ", engine::detail::Concat(a...));
  }
  template <typename... Args>
  static void Warn(const Args&... a) {
    Write(2, "[PLENARA][WARN] ", engine::detail::Concat(a...));
  }
  template <typename... Args>
  static void Info(const Args&... a) {
    if (Enabled(3)) Write(3, "[PLENARA][INFO] ", engine::detail::Concat(a...));
  }
  template <typename... Args>
  static void Debug(const Args&... a) {
    if (Enabled(4)) Write(4, "[PLENARA][INFO] ", engine::detail::Concat(a...));
  }
  /// The settings' level reaches `level`.
  static bool Enabled(int level);

 private:
  static void Write(int level, std::string_view prefix, std::string_view text);
};

}  // namespace Quorvel

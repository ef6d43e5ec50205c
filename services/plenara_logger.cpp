/*
 * Turns line levels 1 to 4 into engine log lines and drops those above the settings' level; the
 * header's templates all end in Write.
 */
#include "services/plenara_logger.h"

#include <string>

#include "services/plenara_settings.h"

namespace Quorvel {

bool PlenaraLogger::Enabled(int level) {
  // Only settings already loaded: the look-up itself logs, and must not recurse here.
  const PlenaraSettings* settings = PlenaraSettings::Loaded();
  const LogLevel current = settings ? settings->logLevel : LogLevel::Warning;
  return static_cast<int>(current) >= level;
}

void PlenaraLogger::Write(int level, std::string_view prefix, std::string_view text) {
  // Error and Warn arrive here unfiltered, so this check is what drops them; Info and Debug have
  // already passed it once.
  if (!Enabled(level)) return;
  const engine::LogLevel engineLevel = level == 1   ? engine::LogLevel::Error
                                       : level == 2 ? engine::LogLevel::Warning
                                                    : engine::LogLevel::Info;
  engine::LogLine(engineLevel, std::string(prefix) + std::string(text));
}

}  // namespace Quorvel

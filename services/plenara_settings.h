#pragma once
// The publisher services' settings asset. Exactly one lives among the content's resources:
// `Instance()` loads it on first use from the resource path "PlenaraSettings", and failing that
// searches every JSON resource for one whose "type" is "PlenaraSettings".
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/resources.h"
#include "engine/result.h"
#include "services/ad_settings.h"
#include "services/log_level.h"

namespace Quorvel {

class PlenaraSettings {
 public:
  static constexpr std::string_view kResourcePath = "PlenaraSettings";
  static constexpr std::string_view kTypeName = "PlenaraSettings";

  bool initializeOnLaunch = true;
  float initializationDelay = 2.0f;
  LogLevel logLevel = LogLevel::Warning;
  bool isTestMode = false;
  Quorvel::AdSettings adSettings;
  bool hasAdSettings = true;  ///< false when the asset carries no ad settings
  std::string gameId;
  std::string companyLogo;  ///< picture path
  std::string gameSceneName;

  /// The ad settings, or nullptr when the asset has none.
  const Quorvel::AdSettings* AdSettings() const { return hasAdSettings ? &adSettings : nullptr; }
  Quorvel::AdSettings* AdSettings() { return hasAdSettings ? &adSettings : nullptr; }
  LogLevel GetLogLevel() const { return logLevel; }
  void SetLogLevel(LogLevel level) { logLevel = level; }

  /// The ad settings of Instance(), or a new record's values when there are none.
  static const Quorvel::AdSettings& CurrentAdSettings();
  /// The one settings asset, looked up on first use; nullptr when there is not exactly one.
  static PlenaraSettings* Instance();
  /// The asset if it was already looked up, without looking.
  static PlenaraSettings* Loaded();
  /// Where Instance() looks; the program sets it at start. `resources` must outlive the run.
  static void UseResources(const engine::Resources* resources);
  /// The resources given to UseResources (the services' other assets are read there too), or nullptr.
  static const engine::Resources* UsedResources();
  /// Replaces the asset (tests), or forgets it so the next Instance() looks again (nullptr).
  static void SetInstance(std::unique_ptr<PlenaraSettings> settings);

  static engine::Result<PlenaraSettings> FromJson(const nlohmann::json& json, std::string_view source);
  /// The look-up Instance() does, with its two log lines; an error names the file and field.
  static engine::Result<PlenaraSettings> Find(const engine::Resources& resources);
};

}  // namespace Quorvel

#pragma once
// The player's settings and the window's last placement, kept in the preferences file beside the
// consent keys. Each value is read on its own: a missing one takes its default quietly, a damaged
// or out-of-range one takes its default with one warning naming the key, and the rest still load.
#include <string_view>

#include "core/money_string.h"
#include "engine/platform/preferences.h"
#include "engine/result.h"

struct WindowPlacement {
  int x = 0, y = 0;
  int width = 0, height = 0;  ///< 0: never placed; the window opens at its default size, centred
  bool Known() const { return width > 0 && height > 0; }
};

struct GameSettings {
  static constexpr std::string_view kEffectsVolume = "settings.effectsVolume";
  static constexpr std::string_view kMuted = "settings.muted";
  static constexpr std::string_view kReducedMotion = "settings.reducedMotion";
  static constexpr std::string_view kMoneyNotation = "settings.moneyNotation";
  static constexpr std::string_view kFullScreen = "settings.fullScreen";
  static constexpr std::string_view kWindowX = "window.x", kWindowY = "window.y";
  static constexpr std::string_view kWindowWidth = "window.width", kWindowHeight = "window.height";

  float effectsVolume = 0.8f;  ///< 0 to 1
  bool muted = false;
  bool reducedMotion = false;
  Orvik::Genericsystems::MoneyNotation notation = Orvik::Genericsystems::MoneyNotation::Letters;
  bool fullScreen = false;
  WindowPlacement window;

  /// The settings in `prefs`; see the file comment for missing and damaged values.
  static GameSettings Load(const engine::Preferences& prefs);
  /// Writes every value into `prefs` (saved as `prefs` saves).
  engine::Status Save(engine::Preferences& prefs) const;

  /// The preferences file of the data folder in use.
  static engine::Preferences OpenPreferences();
};

#pragma once
// Holds the player's settings for the run: read from the preferences when it starts, applied at
// once on every change (the sound board, the scene's motion, the money texts) and written back
// straight away, so a restart finds them. The window follows the full-screen setting through
// fullScreenChanged; the app connects it.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"
#include "settings/game_settings.h"

class SettingsManager : public engine::Component {
 public:
  static engine::Handle<SettingsManager> instance;

  /// The full-screen setting changed (a click in the panel or F11).
  engine::Signal<bool> fullScreenChanged;
  /// Any setting changed; the panel redraws its rows.
  engine::Signal<> changed;

  /// Reads the preferences and applies them.
  void OnCreate() override;
  void OnDestroy() override;
  /// F11 toggles full screen.
  void OnFrame() override;

  const GameSettings& Current() const { return settings_; }
  /// Each applies at once and saves; a volume outside 0 to 1 is clamped.
  void SetEffectsVolume(float volume);
  void SetMuted(bool muted);
  void SetReducedMotion(bool on);
  void SetNotation(Orvik::Genericsystems::MoneyNotation notation);
  void SetFullScreen(bool on);
  void ToggleFullScreen() { SetFullScreen(!settings_.fullScreen); }
  /// Remembers where the window is (the window it was, while full screen), for the next start.
  void RememberWindow(const WindowPlacement& placement);

  /// Applies every setting to the scene and the game without saving.
  void Apply();

 private:
  void Save();
  GameSettings settings_;
};

/*
 * Keeps the live settings and carries each change to where it takes effect. A setter changes
 * settings_, then Apply pushes the whole set to the sound board, the tweens and the money texts
 * and emits changed, and Save writes it out. Full screen and the window placement skip Apply,
 * since nothing in it uses them.
 */
#include "settings/settings_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/cref_money_text_updater.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "sdk/sound_board.h"

engine::Handle<SettingsManager> SettingsManager::instance;

void SettingsManager::OnCreate() {
  instance = engine::Handle<SettingsManager>(this);
  settings_ = GameSettings::Load(GameSettings::OpenPreferences());
  Apply();
}

void SettingsManager::OnDestroy() {
  // Cleared only while it still points here, so a manager created since keeps its place.
  if (instance.Get() == this) instance = {};
}

void SettingsManager::OnFrame() {
  if (GetScene().GetInput().KeyPressed(engine::keys::F11)) ToggleFullScreen();
}

void SettingsManager::Apply() {
  // Without a sound board the volume and mute are skipped and the rest still applies.
  if (sdk::SoundBoard* sounds = sdk::SoundBoard::instance.Get()) {
    sounds->SetVolume(settings_.effectsVolume);
    sounds->SetMuted(settings_.muted);
  }
  GetScene().Tweens().SetReducedMotion(settings_.reducedMotion);
  // Only a real change of notation redraws the labels; a volume step leaves them alone.
  if (Orvik::Genericsystems::GetMoneyNotation() != settings_.notation) {
    Orvik::Genericsystems::SetMoneyNotation(settings_.notation);
    // The money strip shows the new notation now, not at the next payment.
    std::vector<Orvik::Cref::Helper::CrefMoneyTextUpdater*> labels;
    GetScene().FindComponents(labels);
    for (auto* label : labels) label->OnValueChange();
  }
  changed.Emit();
}

void SettingsManager::Save() {
  // Opened anew for each save, so keys that others have stored in the file meanwhile are carried
  // over. A failed write is logged and the new setting stays in force for this run.
  engine::Preferences prefs = GameSettings::OpenPreferences();
  if (engine::Status s = settings_.Save(prefs); !s) engine::LogWarning("settings not saved: ", s.ErrorMessage());
}

void SettingsManager::SetEffectsVolume(float volume) {
  // Whole percents, so steps of the buttons add up to 0 and 1 exactly as shown.
  settings_.effectsVolume = std::clamp(std::round(volume * 100.0f) / 100.0f, 0.0f, 1.0f);
  Apply();
  Save();
}

void SettingsManager::SetMuted(bool muted) {
  settings_.muted = muted;
  Apply();
  Save();
}

void SettingsManager::SetReducedMotion(bool on) {
  settings_.reducedMotion = on;
  Apply();
  Save();
}

void SettingsManager::SetNotation(Orvik::Genericsystems::MoneyNotation notation) {
  settings_.notation = notation;
  Apply();
  Save();
}

void SettingsManager::SetFullScreen(bool on) {
  // Setting the same value again neither saves nor signals, so a listener may safely pass the
  // state back.
  if (settings_.fullScreen == on) return;
  settings_.fullScreen = on;
  Save();
  fullScreenChanged.Emit(on);
  changed.Emit();
}

void SettingsManager::RememberWindow(const WindowPlacement& placement) {
  // An unknown placement would wipe the last good one, and an unchanged one is not worth a write.
  if (!placement.Known()) return;
  if (placement.x == settings_.window.x && placement.y == settings_.window.y &&
      placement.width == settings_.window.width && placement.height == settings_.window.height)
    return;
  settings_.window = placement;
  Save();
}

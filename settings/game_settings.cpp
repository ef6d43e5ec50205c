/*
 * Turns stored preferences into settings and back. Each reader first lets a missing key pass
 * quietly, then rules out a value of the wrong kind, then one outside its range, and reports
 * either through Damaged. Load and Save use the same keys and the same words for the notation, so
 * the two must change together.
 */
#include "settings/game_settings.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/platform/persistent_data.h"

namespace {

using Orvik::Genericsystems::MoneyNotation;
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxWindowOffset = 65536;

void Damaged(std::string_view key, const std::string& why) {
  engine::LogWarning("preferences: ", key, " ", why, "; using its default");
}

// The integer at `key` within [low, high], or `fallback`. A value of another kind reads as the
// fallback for any fallback: asked twice with two fallbacks, it gives both back.
int ReadInt(const engine::Preferences& prefs, std::string_view key, int low, int high, int fallback) {
  if (!prefs.HasKey(key)) return fallback;
  // A whole number comes back the same from both calls, even INT_MIN or INT_MAX itself; a text
  // gives INT_MIN and then INT_MAX, which differ.
  const int a = prefs.GetInt(key, INT_MIN), b = prefs.GetInt(key, INT_MAX);
  if (a != b) {
    Damaged(key, "is not a whole number");
    return fallback;
  }
  if (a < low || a > high) {
    Damaged(key, "is " + std::to_string(a) + ", outside " + std::to_string(low) + " to " + std::to_string(high));
    return fallback;
  }
  return a;
}

bool ReadBool(const engine::Preferences& prefs, std::string_view key, bool fallback) {
  return ReadInt(prefs, key, 0, 1, fallback ? 1 : 0) == 1;
}

float ReadUnitFloat(const engine::Preferences& prefs, std::string_view key, float fallback) {
  if (!prefs.HasKey(key)) return fallback;
  // The same double question, with two fallbacks outside 0 to 1. A stored 1.5 gives 1.5 twice and
  // is refused by the range check; a text gives -1 and 2 and is refused here.
  const float a = prefs.GetFloat(key, -1.0f), b = prefs.GetFloat(key, 2.0f);
  if (a != b) {
    Damaged(key, "is not a number");
    return fallback;
  }
  // Written as a negated "inside" test so that NaN, which fails every comparison, could not pass
  // either.
  if (!(a >= 0.0f && a <= 1.0f)) {
    Damaged(key, "is " + std::to_string(a) + ", outside 0 to 1");
    return fallback;
  }
  return a;
}

MoneyNotation ReadNotation(const engine::Preferences& prefs, std::string_view key, MoneyNotation fallback) {
  if (!prefs.HasKey(key)) return fallback;
  // The fallback "?" matches neither word, so a value that yields it ends at the warning.
  const std::string text = prefs.GetString(key, "?");
  if (text == "letters") return MoneyNotation::Letters;
  if (text == "scientific") return MoneyNotation::Scientific;
  Damaged(key, "is not \"letters\" or \"scientific\"");
  return fallback;
}

}  // namespace

GameSettings GameSettings::Load(const engine::Preferences& prefs) {
  // A default-built object supplies the fallbacks, so the defaults are stated once, in the struct.
  const GameSettings d;
  GameSettings s;
  s.effectsVolume = ReadUnitFloat(prefs, kEffectsVolume, d.effectsVolume);
  s.muted = ReadBool(prefs, kMuted, d.muted);
  s.reducedMotion = ReadBool(prefs, kReducedMotion, d.reducedMotion);
  s.notation = ReadNotation(prefs, kMoneyNotation, d.notation);
  s.fullScreen = ReadBool(prefs, kFullScreen, d.fullScreen);
  s.window.x = ReadInt(prefs, kWindowX, -kMaxWindowOffset, kMaxWindowOffset, 0);
  s.window.y = ReadInt(prefs, kWindowY, -kMaxWindowOffset, kMaxWindowOffset, 0);
  // Zero is let through as "never placed". If either side falls back to 0, Known() is false and
  // the stored position is not used alone.
  s.window.width = ReadInt(prefs, kWindowWidth, 0, kMaxWindowSide, 0);
  s.window.height = ReadInt(prefs, kWindowHeight, 0, kMaxWindowSide, 0);
  return s;
}

engine::Status GameSettings::Save(engine::Preferences& prefs) const {
  // One write for all of them, not one per key; with auto-save off the setters only change
  // memory (the volume is always finite), so Save reports for them all.
  prefs.SetAutoSave(false);
  (void)prefs.SetFloat(kEffectsVolume, effectsVolume);
  (void)prefs.SetInt(kMuted, muted ? 1 : 0);
  (void)prefs.SetInt(kReducedMotion, reducedMotion ? 1 : 0);
  (void)prefs.SetString(kMoneyNotation, notation == MoneyNotation::Scientific ? "scientific" : "letters");
  (void)prefs.SetInt(kFullScreen, fullScreen ? 1 : 0);
  // Without a known placement the window keys are left as they are in `prefs`.
  if (window.Known()) {
    (void)prefs.SetInt(kWindowX, window.x);
    (void)prefs.SetInt(kWindowY, window.y);
    (void)prefs.SetInt(kWindowWidth, window.width);
    (void)prefs.SetInt(kWindowHeight, window.height);
  }
  // The outcome is kept first, so auto-save comes back on whether or not the write succeeded.
  engine::Status saved = prefs.Save();
  prefs.SetAutoSave(true);
  return saved;
}

engine::Preferences GameSettings::OpenPreferences() {
  return engine::Preferences::Load(engine::PersistentDataPath() + "/" + std::string(engine::Preferences::kFileName));
}

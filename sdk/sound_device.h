#pragma once
// Where the game's sounds go: one small interface with a null device (headless runs, tests,
// machines without audio), a recording device for tests and the mixer behind the real output.
// Main thread only; a device that feeds an audio thread does its own locking.
#include "sdk/sound_effect.h"

namespace sdk {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  /// Starts one voice of the effect; `pitch` 1 is as made, `volume` in [0, 1].
  virtual void Play(SoundEffect effect, float pitch, float volume) = 0;
  /// Silences every voice while paused (the window lost focus); playing resumes where it was.
  virtual void SetPaused(bool paused) = 0;
};

/// The device in use.
SoundDevice& GetSoundDevice();
/// Puts another device in use (nullptr restores the null device) and returns the one it
/// replaces. The caller keeps ownership and keeps it alive while in use.
SoundDevice* ProvideSoundDevice(SoundDevice* device);

}  // namespace sdk

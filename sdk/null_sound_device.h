#pragma once
// No audio: every sound is dropped.
#include "sdk/sound_device.h"

namespace sdk {

class NullSoundDevice final : public SoundDevice {
 public:
  void Play(SoundEffect, float, float) override {}
  void SetPaused(bool) override {}
};

}  // namespace sdk

/*
 * Effects are collected in a bit set during the frame and sent to the current device in one pass
 * once it is over.
 */
#include "sdk/sound_board.h"

#include <algorithm>

#include "sdk/sound_device.h"

namespace sdk {

engine::Handle<SoundBoard> SoundBoard::instance;

void SoundBoard::Play(SoundEffect effect) {
  const auto index = static_cast<std::size_t>(effect);
  if (SoundBoard* board = instance.Get(); board && index < kSoundEffectCount) board->asked_.set(index);
}

void SoundBoard::OnCreate() { instance = engine::Handle<SoundBoard>(this); }

void SoundBoard::OnDestroy() {
  // A board that a newer one has replaced must leave the newer handle alone.
  if (instance.Get() == this) instance = {};
}

void SoundBoard::OnAfterFrame() {
  if (asked_.none()) return;
  // Silence skips playing but not the reset below, so muted requests are not heard later.
  const bool silent = muted_ || volume_ <= 0;
  for (std::size_t i = 0; i < kSoundEffectCount; ++i) {
    if (!asked_.test(i) || silent) continue;
    const float pitch = random_.Range(1.0f - kPitchSpread, 1.0f + kPitchSpread);
    GetSoundDevice().Play(static_cast<SoundEffect>(i), pitch, volume_);
  }
  asked_.reset();
}

void SoundBoard::OnFocusChanged(bool focused) { GetSoundDevice().SetPaused(!focused); }

void SoundBoard::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace sdk

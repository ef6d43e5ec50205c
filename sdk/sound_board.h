#pragma once
// The game's one entry point for sounds: anything may ask for an effect at any time, and after the
// frame each effect asked for plays once (a sorting pass that snaps thirty parts in one frame is
// one snap), slightly varied in pitch so repeats do not grate, at the effects volume, or not at
// all when muted. Without a board in the scene, asking does nothing.
#include <bitset>
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "sdk/sound_effect.h"

namespace sdk {

class SoundBoard : public engine::Component {
 public:
  static engine::Handle<SoundBoard> instance;
  /// Half the range of the pitch variation: 0.06 plays between 0.94 and 1.06.
  static constexpr float kPitchSpread = 0.06f;

  /// Asks for the effect after this frame; nothing without a board.
  static void Play(SoundEffect effect);

  void OnCreate() override;
  void OnDestroy() override;
  void OnAfterFrame() override;
  /// The device pauses while the window is away.
  void OnFocusChanged(bool focused) override;

  /// Effects volume in [0, 1]; values outside are clamped.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  void Seed(std::uint64_t seed) { random_.Seed(seed); }

 private:
  std::bitset<kSoundEffectCount> asked_;
  float volume_ = 0.8f;
  bool muted_ = false;
  engine::Random random_{1};
};

}  // namespace sdk

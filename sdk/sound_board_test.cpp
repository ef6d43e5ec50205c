/*
 * Tests the path from a request on the board to a voice on a recording device, then the
 * synthesiser and the mixer on their own. The board tests step a scene by hand, since requests
 * reach the device only after a frame. The mixer tests use a rate of 8000 to keep clips small, and
 * call Mix directly in place of an audio thread.
 */
#include "sdk/sound_board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/scene.h"
#include "sdk/recording_sound_device.h"
#include "sdk/sound_mixer.h"
#include "sdk/sound_synth.h"

namespace sdk {
namespace {

constexpr float kFrame = 1.0f / 60;

// Members initialise in declaration order and the board is made from the scene, so the scene must
// stay above it.
struct BoardRig {
  engine::Scene scene;
  RecordingSoundDevice device;
  SoundBoard& board = scene.CreateObject("Sounds").AddComponent<SoundBoard>();
  BoardRig() { scene.Frame(kFrame); }
};

TEST(SoundBoard, EachEffectAskedForInAFramePlaysOnceAfterIt) {
  BoardRig rig;
  for (int i = 0; i < 30; ++i) SoundBoard::Play(SoundEffect::Snap);
  SoundBoard::Play(SoundEffect::Complete);
  EXPECT_TRUE(rig.device.voices.empty()) << "nothing plays before the frame ends";
  rig.scene.Frame(kFrame);
  ASSERT_EQ(rig.device.voices.size(), 2u);
  EXPECT_EQ(rig.device.Count(SoundEffect::Snap), 1u);
  EXPECT_EQ(rig.device.Count(SoundEffect::Complete), 1u);
  // The pitch range is 0.94 to 1.06, with a little room for float rounding; 0.8 is the board's
  // starting volume.
  for (const auto& v : rig.device.voices) {
    EXPECT_NEAR(v.pitch, 1.0f, SoundBoard::kPitchSpread + 1e-6f);
    EXPECT_FLOAT_EQ(v.volume, 0.8f);
  }
  rig.scene.Frame(kFrame);
  EXPECT_EQ(rig.device.voices.size(), 2u) << "an effect asked for once plays once";
}

TEST(SoundBoard, MutedOrSilentPlaysNothingAndVolumeIsClamped) {
  BoardRig rig;
  rig.board.SetMuted(true);
  SoundBoard::Play(SoundEffect::Sell);
  rig.scene.Frame(kFrame);
  rig.board.SetMuted(false);
  // Clamped to 0, which silences the board even though it is no longer muted.
  rig.board.SetVolume(-2);
  EXPECT_EQ(rig.board.Volume(), 0.0f);
  SoundBoard::Play(SoundEffect::Sell);
  rig.scene.Frame(kFrame);
  EXPECT_TRUE(rig.device.voices.empty());
  rig.board.SetVolume(7);
  SoundBoard::Play(SoundEffect::Sell);
  rig.scene.Frame(kFrame);
  ASSERT_EQ(rig.device.voices.size(), 1u);
  EXPECT_EQ(rig.device.voices[0].volume, 1.0f);
}

TEST(SoundBoard, RepeatsVaryInPitchAndFocusPausesTheDevice) {
  BoardRig rig;
  std::set<float> pitches;
  // One request per frame, because repeats within a frame would merge into one voice.
  for (int i = 0; i < 8; ++i) {
    SoundBoard::Play(SoundEffect::Place);
    rig.scene.Frame(kFrame);
  }
  for (const auto& v : rig.device.voices) pitches.insert(v.pitch);
  // Asks for five different pitches out of eight, so a chance repeat does not fail the test.
  EXPECT_GT(pitches.size(), 4u);
  rig.scene.SetFocus(false);
  EXPECT_TRUE(rig.device.paused);
  rig.scene.SetFocus(true);
  EXPECT_FALSE(rig.device.paused);
}

// The static handle must not still lead to a board from an earlier test.
TEST(SoundBoard, AskingWithoutABoardDoesNothing) {
  RecordingSoundDevice device;
  SoundBoard::Play(SoundEffect::Join);
  EXPECT_TRUE(device.voices.empty());
}

TEST(SoundSynth, EveryEffectIsShortAudibleAndBounded) {
  for (std::size_t i = 0; i < kSoundEffectCount; ++i) {
    const auto effect = static_cast<SoundEffect>(i);
    const std::vector<float> s = SynthesiseEffect(effect, 48000);
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    // The limits are 10 ms and half a second at this rate; the recipes run from 0.04 s (Snap) to
    // 0.4 s (PartLevel).
    EXPECT_GT(s.size(), 480u) << ToString(effect);
    EXPECT_LT(s.size(), 48000u / 2) << ToString(effect);
    EXPECT_GT(peak, 0.05f) << ToString(effect);
    EXPECT_LE(peak, 1.0f) << ToString(effect);
    EXPECT_LT(std::abs(s.back()), 0.02f) << ToString(effect) << " ends without a click";
    EXPECT_EQ(s, SynthesiseEffect(effect, 48000)) << "the same samples every start";
  }
}

TEST(SoundMixer, CapsVoicesPausesToSilenceAndEndsVoicesWithTheirClips) {
  SoundMixer mixer(8000);
  for (int i = 0; i < 20; ++i) mixer.Play(SoundEffect::Snap, 1.0f, 1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), SoundMixer::kMaxVoices);
  std::vector<float> out(256, 1.0f);
  mixer.SetPaused(true);
  mixer.Mix(out.data(), out.size());
  for (float x : out) ASSERT_EQ(x, 0.0f);
  mixer.SetPaused(false);
  // Snap lasts about 320 samples at 8000 Hz, so 256 frames leave every voice unfinished, and the
  // full clip length mixed below is more than enough to end them.
  mixer.Mix(out.data(), out.size());
  float peak = 0;
  for (float x : out) peak = std::max(peak, std::abs(x));
  EXPECT_GT(peak, 0.0f);
  EXPECT_LE(peak, 1.0f);
  const std::size_t length = mixer.Clip(SoundEffect::Snap).size();
  std::vector<float> rest(length);
  mixer.Mix(rest.data(), rest.size());
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
  mixer.Play(SoundEffect::Snap, 1.0f, 0.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 0u) << "a silent voice is not started";
}

TEST(SoundMixer, HigherPitchEndsSooner) {
  SoundMixer mixer(8000);
  const std::size_t length = mixer.Clip(SoundEffect::Join).size();
  mixer.Play(SoundEffect::Join, 2.0f, 1.0f);
  // At step 2 a clip of N samples is used up after about N / 2 frames; the two extra cover
  // rounding.
  std::vector<float> out(length / 2 + 2);
  mixer.Mix(out.data(), out.size());
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

}  // namespace
}  // namespace sdk

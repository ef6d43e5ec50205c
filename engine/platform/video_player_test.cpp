/*
 * Feeds VideoPlayer hand-picked clock steps and compares the events it raises, gathered as words
 * in one string, with the expected order. No real time passes. The fixture shortens nothing but
 * sets a known preparing time of 0.25 s and a clip of 2 s, and the steps in the tests are chosen
 * around those two numbers.
 */
#include "engine/platform/video_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A binary fraction, like most steps below, so sums such as 0.125 + 0.25 are exact and land on
    // the boundaries.
    player.prepareSeconds = 0.25;
    player.onPrepared = [this] { events += "prepared "; };
    player.onStarted = [this] { events += "started "; };
    player.onEnded = [this] { events += "ended "; };
    player.onError = [this](const std::string& message) { events += "error(" + message + ") "; };
  }
  // Hands over the events so far and empties the log, so each check sees only what came after the
  // one before.
  std::string Take() { return std::exchange(events, ""); }

  VideoPlayer player;
  std::string events;
  const VideoClip clip{"OtherGame", "cp/other_game.mp4", 2.0};
};

TEST_F(VideoPlayerTest, PlaysAClipAsATimedSequence) {
  player.SetClip(clip);
  player.Play();
  EXPECT_EQ(Take(), "") << "events come from Advance only";
  player.Advance(0.125);
  EXPECT_EQ(Take(), "");
  EXPECT_EQ(player.GetState(), VideoPlayer::State::Preparing);
  player.Advance(0.25);  // 0.125 s past preparing already counts as playing
  EXPECT_EQ(Take(), "prepared started ");
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Time(), 0.125);
  // Reaches 1.875 s, just short of the 2 s clip. The next step lands exactly on the end, which
  // already counts as ended.
  player.Advance(1.75);
  EXPECT_EQ(Take(), "");
  player.Advance(0.125);
  EXPECT_EQ(Take(), "ended ");
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsPrepared());

  player.Play();  // again from the start, without preparing twice
  player.Advance(0.5);
  EXPECT_EQ(Take(), "started ");
  EXPECT_DOUBLE_EQ(player.Time(), 0.5);
}

TEST_F(VideoPlayerTest, PrepareAloneDoesNotStart) {
  player.SetClip(clip);
  player.Prepare();
  // The 0.75 s left after preparing is dropped, since no play was requested and the player stays
  // Ready.
  player.Advance(1.0);
  EXPECT_EQ(Take(), "prepared ");
  player.Advance(5.0);
  EXPECT_EQ(Take(), "");
  player.Play();
  // A step of zero is enough: the started event depends on a pending flag, not on time passing.
  player.Advance(0.0);
  EXPECT_EQ(Take(), "started ");
}

TEST_F(VideoPlayerTest, MissingOrInvalidClipsRaiseAnError) {
  const std::optional<VideoClip> bad[] = {
      std::nullopt,
      VideoClip{"NoSource", "", 2.0},
      VideoClip{"Zero", "a.mp4", 0.0},
      VideoClip{"Negative", "a.mp4", -1.0},
      VideoClip{"NaN", "a.mp4", std::nan("")},
      VideoClip{"Inf", "a.mp4", INFINITY},
  };
  for (const auto& c : bad) {
    LogCapture log;
    player.SetClip(c);
    player.Play();
    player.Advance(1.0);
    std::string got = Take();
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(got.rfind("error(", 0), 0u) << got;
    if (c) {
      // An absent clip has no name to look for in the message.
      EXPECT_NE(got.find(c->name), std::string::npos) << got;
    }
    EXPECT_EQ(player.GetState(), VideoPlayer::State::Failed);
    EXPECT_EQ(log.Count("error: cannot play video"), 1) << log.Text();
    player.Advance(1.0);
    EXPECT_EQ(Take(), "") << "the error is raised once";
  }
}

TEST_F(VideoPlayerTest, StopSilencesTheSequence) {
  player.SetClip(clip);
  player.Play();
  player.Advance(0.5);
  Take();
  player.Stop();
  player.Advance(10.0);
  EXPECT_EQ(Take(), "");
  EXPECT_EQ(player.GetState(), VideoPlayer::State::Idle);
  EXPECT_EQ(player.Time(), 0.0);

  // A new clip while playing stops the old one; the next Play prepares the new one.
  player.Play();
  // The first 0.25 s finishes preparing and the rest plays, so the clip is running when it is
  // replaced.
  player.Advance(0.5);
  Take();
  player.SetClip(VideoClip{"Next", "cp/next.mp4", 1.0});
  player.Advance(5.0);
  EXPECT_EQ(Take(), "");
  player.Play();
  // SetClip went through Stop, which reset the preparing time, so the new clip needs its full 0.25
  // s and 0.3 s covers it.
  player.Advance(0.3);
  EXPECT_EQ(Take(), "prepared started ");
}

TEST_F(VideoPlayerTest, LoopingClipEndsAtEachLoopPointAndPlaysOn) {
  player.looping = true;
  player.SetClip(clip);
  player.Play();
  player.Advance(0.25);
  Take();
  // 2.5 s in a 2 s clip passes one loop point and leaves 0.5 s.
  player.Advance(2.5);
  EXPECT_EQ(Take(), "ended ");
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Time(), 0.5);
}

TEST_F(VideoPlayerTest, HandlersMayCallBackIntoThePlayer) {
  player.SetClip(clip);
  player.onPrepared = [this] {
    events += "prepared ";
    // Play was requested before this, but Stop bumps the generation, so Advance returns before
    // acting on the request.
    player.Stop();
  };
  player.Play();
  player.Advance(1.0);
  EXPECT_EQ(Take(), "prepared ") << "stopped before it started";
  EXPECT_EQ(player.GetState(), VideoPlayer::State::Idle);

  player.onPrepared = [this] { events += "prepared "; };
  player.onEnded = [this] {
    events += "ended ";
    // The state is already Ready when onEnded runs, so this restarts the clip without preparing.
    // Its started event waits for the next Advance.
    player.Play();  // replay right away
  };
  player.Play();
  player.Advance(0.25);
  player.Advance(2.0);
  EXPECT_EQ(Take(), "prepared started ended ");
  player.Advance(0.1);
  EXPECT_EQ(Take(), "started ");
}

TEST_F(VideoPlayerTest, BadClockStepsAreIgnored) {
  player.SetClip(clip);
  player.Play();
  player.Advance(0.25);
  // Negative and NaN steps count as zero, so the time stays at 0 after preparing has used up
  // exactly 0.25 s.
  player.Advance(-5.0);
  player.Advance(std::nan(""));
  EXPECT_DOUBLE_EQ(player.Time(), 0.0);
  EXPECT_TRUE(player.IsPlaying());
}

}  // namespace
}  // namespace engine

/*
 * Keeps a clip's timeline as a small state machine: Idle, Preparing, Ready and Playing, with
 * Failed for a clip that is absent or does not pass Check. Prepare, Play and Stop only change the
 * state and leave flags behind, and Advance turns those flags into events. generation_ lets
 * Advance notice that a handler it just called has changed the sequence, in which case it drops
 * the rest of the step.
 */
#include "engine/platform/video_player.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

Status VideoClip::Check() const {
  std::string label = "video clip \"" + (name.empty() ? source : name) + "\"";
  if (source.empty()) return Fail(label + " has no source");
  for (unsigned char c : source) {
    if (c < 0x20 || c == 0x7f) return Fail(label + " has a control character in its source");
  }
  // Advance relies on a positive, finite duration when it divides by it to loop.
  if (!std::isfinite(durationSeconds) || durationSeconds <= 0) {
    return Fail(label + " has no valid duration (" + std::to_string(durationSeconds) + " seconds)");
  }
  return Success();
}

void VideoPlayer::SetClip(std::optional<VideoClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void VideoPlayer::Prepare() {
  if (state_ == State::Preparing || state_ == State::Ready || state_ == State::Playing) return;
  ++generation_;
  Status ok = clip_ ? clip_->Check() : Status(Fail("no video clip was given to the player"));
  if (!ok) {
    state_ = State::Failed;
    errorPending_ = ok.ErrorMessage();
    LogError("cannot play video: ", errorPending_);
    return;
  }
  state_ = State::Preparing;
  prepareElapsed_ = 0;
  time_ = 0;
}

void VideoPlayer::Play() {
  switch (state_) {
    case State::Idle:
    case State::Failed:
      Prepare();
      // Prepare may have ended in Failed, and then no play request must linger.
      playRequested_ = state_ == State::Preparing;
      break;
    case State::Preparing:
      playRequested_ = true;
      break;
    case State::Ready:
      ++generation_;
      state_ = State::Playing;
      startPending_ = true;
      time_ = 0;
      break;
    case State::Playing:
      break;
  }
}

void VideoPlayer::Stop() {
  ++generation_;
  state_ = State::Idle;
  prepareElapsed_ = 0;
  time_ = 0;
  playRequested_ = false;
  startPending_ = false;
  errorPending_.clear();
}

void VideoPlayer::Raise(const std::function<void()>& handler) {
  if (handler) handler();
}

void VideoPlayer::Advance(double seconds) {
  // The negated comparison also catches NaN, which would otherwise stick in time_ for good.
  if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
  const unsigned generation = generation_;
  auto changed = [&] { return generation_ != generation; };

  if (!errorPending_.empty()) {
    std::string message = std::move(errorPending_);
    // A moved-from string has unspecified content, so it is cleared by hand, and before the
    // handler, which may queue a new error.
    errorPending_.clear();
    if (onError) onError(message);
    return;
  }
  if (state_ == State::Preparing) {
    prepareElapsed_ += seconds;
    if (prepareElapsed_ < prepareSeconds) return;
    seconds = prepareElapsed_ - prepareSeconds;  // the rest of this step already counts as playing
    state_ = State::Ready;
    Raise(onPrepared);
    // The handler may have called Stop, Play or SetClip, so the state read before it no longer
    // counts.
    if (changed()) return;
    if (playRequested_) {
      playRequested_ = false;
      state_ = State::Playing;
      startPending_ = true;
    }
  }
  if (state_ != State::Playing) return;
  if (startPending_) {
    startPending_ = false;
    Raise(onStarted);
    if (changed()) return;
  }
  const double duration = clip_->durationSeconds;
  time_ += seconds;
  if (time_ < duration) return;
  if (looping) {
    // A step of 2.5 s into a 2 s clip leaves 0.5 s. A step spanning several loops still raises
    // onEnded once.
    time_ = std::fmod(time_, duration);
  } else {
    time_ = duration;
    state_ = State::Ready;  // Play() starts it again from the beginning
  }
  Raise(onEnded);
}

}  // namespace engine

#pragma once
// A stand-in for a video player: a clip is a source (path or address) and a duration, played as
// a timed sequence on the caller's clock. Nothing is decoded or drawn here; the player only
// keeps time and raises its events, always from inside Advance() (never from Prepare, Play or
// Stop), so a handler may call back into the player safely.
#include <functional>
#include <optional>
#include <string>

#include "engine/result.h"

namespace engine {

struct VideoClip {
  std::string name;            // for log lines
  std::string source;          // file path or address of the video
  double durationSeconds = 0;  // must be above 0

  /// Ok when the clip has a source and a positive, finite duration.
  Status Check() const;
};

class VideoPlayer {
 public:
  enum class State { Idle, Preparing, Ready, Playing, Failed };

  /// Clock time between Prepare() and the prepared event.
  double prepareSeconds = 0.2;
  /// A looping clip raises `onEnded` at each loop point and plays on.
  bool looping = false;

  std::function<void()> onPrepared;
  std::function<void()> onStarted;
  std::function<void()> onEnded;
  std::function<void(const std::string&)> onError;

  /// Replaces the clip; a running clip is stopped first (no event).
  void SetClip(std::optional<VideoClip> clip);
  const std::optional<VideoClip>& Clip() const { return clip_; }

  /// Starts preparing the clip; an absent or invalid clip raises `onError` on the next Advance().
  void Prepare();
  /// Prepares when needed, then plays from the start (or goes on when already playing).
  void Play();
  /// Back to idle at time 0; raises nothing.
  void Stop();
  /// Moves the sequence on by `seconds` of the caller's clock and raises due events.
  void Advance(double seconds);

  State GetState() const { return state_; }
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPrepared() const { return state_ == State::Ready || state_ == State::Playing; }
  /// Position in the clip, in seconds.
  double Time() const { return time_; }

 private:
  void Raise(const std::function<void()>& handler);

  std::optional<VideoClip> clip_;
  State state_ = State::Idle;
  double prepareElapsed_ = 0;
  double time_ = 0;
  bool playRequested_ = false;
  bool startPending_ = false;
  std::string errorPending_;
  unsigned generation_ = 0;  // bumped by every call that changes the sequence
};

}  // namespace engine

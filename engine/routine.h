#pragma once
// Stepwise routines as C++20 coroutines. A routine is a function returning Routine that waits with
// co_await:
//
//   Routine Blink(Lamp& lamp) {
//     for (;;) { lamp.Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   lamp.StartRoutine(Blink(lamp));
//
// Waits: WaitSeconds (game time; stands still while the time scale is 0), WaitRealSeconds and
// WaitMilliseconds (real time), WaitFrames, WaitEndOfFrame, WaitUntil, or another Routine (runs it
// to its end first). Everything resumes on the main thread inside the frame loop.
//
// Careful: a routine's parameters and locals live in its frame, but the objects they point to may
// be destroyed while it waits. Hold Handles across waits and check them after each one.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/handle.h"

namespace engine {

struct Clock;
class RoutineRunner;

/// Names a running routine; stale once it ends or is stopped.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRunner* runner = nullptr;
    std::uint32_t slot = 0;
    std::coroutine_handle<> continuation;  // the routine waiting for this one to end
    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from free lists by size: a routine started every frame allocates nothing once
    // its size has been seen.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
  void await_resume() const noexcept {}

  /// Hands the coroutine frame over (to the runner).
  CoHandle Release() {
    CoHandle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(CoHandle h) : h_(h) {}
  CoHandle h_;
};

// Waits. Each can only be awaited inside a Routine.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitMilliseconds {
  int milliseconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};
/// WaitFrames{1} resumes on the next frame.
struct WaitFrames {
  int frames = 1;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Resumes at the end of this frame, after every frame call and before destroyed objects go.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Checked once per frame from the next frame on.
// GCC 12 destroys a closure made inside a co_await expression twice, so a condition that captures
// something with a destructor (a shared_ptr, a string) frees it twice. Name such an awaiter first:
//   WaitUntil ready{[p] { return p->done; }};
//   co_await ready;
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::CoHandle h) noexcept;
  void await_resume() const noexcept {}
};

/// Runs the routines of one scene.
class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock) : clock_(&clock) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  /// Starts a routine (owned by a component, or by nobody for asynchronous work) and runs it
  /// up to its first wait. Returns an empty handle when it ended at once.
  RoutineHandle Start(Routine routine, AnyHandle owner = {});
  void Stop(RoutineHandle handle);
  void StopOwnedBy(AnyHandle owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const { return live_; }

  /// Resumes routines whose wait is over (all but end-of-frame waits).
  void TickFrame();
  /// Resumes routines waiting for the end of the frame.
  void TickEndOfFrame();

  // Used by the waits.
  enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frame, EndOfFrame, Condition, Child };
  void SetWait(std::uint32_t slot, std::coroutine_handle<> current, WaitKind kind, double until);
  void SetCondition(std::uint32_t slot, std::coroutine_handle<> current, std::function<bool()> condition);
  const Clock& GetClock() const { return *clock_; }

 private:
  struct Entry {
    Routine::CoHandle top;
    std::coroutine_handle<> current;
    std::function<bool()> condition;
    AnyHandle owner;
    double until = 0;
    std::int64_t setFrame = 0;
    std::uint64_t endOfFrameMark = 0;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
    WaitKind kind = WaitKind::None;
    bool hasOwner = false;
    bool live = false;
    bool running = false;
    bool cancelled = false;
  };
  void Resume(std::uint32_t slot);
  void Free(std::uint32_t slot);
  bool Due(const Entry& e) const;

  const Clock* clock_;
  std::vector<Entry> entries_{Entry{}};  // slot 0 is "none"
  std::uint32_t freeHead_ = 0;
  std::size_t live_ = 0;
  std::uint64_t endOfFrameTicks_ = 0;
};

}  // namespace engine

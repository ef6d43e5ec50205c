/*
 * Runs coroutines from slots in a table, one slot for each started routine and the children it
 * awaits. An awaiter's await_suspend records in the slot what to wait for and which coroutine to
 * resume; TickFrame and TickEndOfFrame later find the waits that are over and call Resume. Freed
 * slots are chained for reuse, and a generation number makes old handles stale. Coroutine frames
 * themselves come from per-thread free lists.
 */
#include "engine/routine.h"

#include <exception>

#include "engine/clock.h"
#include "engine/log.h"

namespace engine {
namespace {

// Free frames by size class (kGrain bytes each); bigger frames go to the heap directly.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 16;

// A free block stores the list link in its own first bytes, so the lists need no memory beyond the
// blocks.
struct FramePool {
  struct Block {
    Block* next;
  };
  Block* free[kClasses] = {};
  ~FramePool() {
    for (Block*& head : free) {
      while (head) {
        Block* b = head;
        head = b->next;
        ::operator delete(b);
      }
    }
  }
};

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  // Rounds up to a class: 65 bytes give class 2 and a 128-byte block, 1024 bytes give class 16,
  // and 1025 go to the heap.
  const std::size_t c = (size + kGrain - 1) / kGrain;
  if (c == 0 || c > kClasses) return ::operator new(size);
  FramePool::Block*& head = Pool().free[c - 1];
  if (FramePool::Block* b = head) {
    head = b->next;
    return b;
  }
  // Allocates the full class size, not just the requested one, so the block can later serve any
  // frame of its class.
  return ::operator new(c* kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  // Must compute the class just as operator new does, or a block would land in a list of another
  // size.
  const std::size_t c = (size + kGrain - 1) / kGrain;
  if (c == 0 || c > kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* b = static_cast<FramePool::Block*>(frame);
  FramePool::Block*& head = Pool().free[c - 1];
  b->next = head;
  head = b;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = other.h_;
    other.h_ = {};
  }
  return *this;
}

// The exception stops here. The coroutine then reaches its final suspend as usual, so a parent
// awaiting it carries on after the co_await.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("a routine ended with an exception: ", e.what());
  } catch (...) {
    LogError("a routine ended with an unknown exception");
  }
}

// A finished child makes its parent the slot's current coroutine and jumps straight into it,
// within the same resume. A top routine has no continuation, so control returns to Resume, which
// sees it done and frees the slot.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.runner) p.runner->SetWait(p.slot, p.continuation, RoutineRunner::WaitKind::None, 0);
    return p.continuation;
  }
  return std::noop_coroutine();
}

// The child takes over the parent's runner and slot, so its own waits are recorded there and the
// next resume enters the innermost coroutine. Returning h_ starts the child at once, as it was
// created suspended.
std::coroutine_handle<> Routine::await_suspend(CoHandle parent) noexcept {
  promise_type& child = h_.promise();
  child.runner = parent.promise().runner;
  child.slot = parent.promise().slot;
  child.continuation = parent;
  if (child.runner) child.runner->SetWait(child.slot, h_, RoutineRunner::WaitKind::Child, 0);
  return h_;
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.runner->SetWait(p.slot, h, RoutineRunner::WaitKind::GameTime, p.runner->GetClock().time + seconds);
}
void WaitRealSeconds::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.runner->SetWait(p.slot, h, RoutineRunner::WaitKind::RealTime, p.runner->GetClock().realTime + seconds);
}
void WaitMilliseconds::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.runner->SetWait(p.slot, h, RoutineRunner::WaitKind::RealTime,
                    p.runner->GetClock().realTime + milliseconds / 1000.0);
}
// Counts below 1 are raised to 1. WaitFrames{3} begun in frame 10 is due in frame 13.
void WaitFrames::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.runner->SetWait(p.slot, h, RoutineRunner::WaitKind::Frame,
                    static_cast<double>(p.runner->GetClock().frameCount + (frames < 1 ? 1 : frames)));
}
void WaitEndOfFrame::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.runner->SetWait(p.slot, h, RoutineRunner::WaitKind::EndOfFrame, 0);
}
void WaitUntil::await_suspend(Routine::CoHandle h) noexcept {
  auto& p = h.promise();
  p.runner->SetCondition(p.slot, h, std::move(condition));
}

// Only the top frames are destroyed here; a child awaited as a temporary lives in its parent's
// frame and goes with it.
RoutineRunner::~RoutineRunner() {
  for (std::uint32_t i = 1; i < entries_.size(); ++i) {
    if (entries_[i].live && entries_[i].top) entries_[i].top.destroy();
  }
}

RoutineHandle RoutineRunner::Start(Routine routine, AnyHandle owner) {
  Routine::CoHandle top = routine.Release();
  if (!top) return {};
  std::uint32_t slot;
  if (freeHead_ != 0) {
    slot = freeHead_;
    freeHead_ = entries_[slot].nextFree;
  } else {
    // The table starts with the unused slot 0, so a new slot is at least 1 and 0 can mean both "no
    // routine" and "empty free list".
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(Entry{});
  }
  Entry& e = entries_[slot];
  e.top = top;
  e.current = top;
  e.owner = owner;
  e.hasOwner = owner.index != 0;
  e.kind = WaitKind::None;
  e.live = true;
  e.cancelled = false;
  e.nextFree = 0;
  ++live_;
  // Set before the first resume, because the waits reach the runner through the promise.
  top.promise().runner = this;
  top.promise().slot = slot;
  RoutineHandle handle{slot, e.generation};
  Resume(slot);
  return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineRunner::SetWait(std::uint32_t slot, std::coroutine_handle<> current, WaitKind kind, double until) {
  Entry& e = entries_[slot];
  e.current = current;
  e.kind = kind;
  e.until = until;
  e.setFrame = clock_->frameCount;
  e.endOfFrameMark = endOfFrameTicks_;
  e.condition = nullptr;
}

void RoutineRunner::SetCondition(std::uint32_t slot, std::coroutine_handle<> current, std::function<bool()> condition) {
  // SetWait clears the condition, so it has to come first.
  SetWait(slot, current, WaitKind::Condition, 0);
  entries_[slot].condition = std::move(condition);
}

void RoutineRunner::Resume(std::uint32_t slot) {
  entries_[slot].running = true;
  entries_[slot].kind = WaitKind::None;
  std::coroutine_handle<> h = entries_[slot].current;
  h.resume();  // may start or stop other routines: entries_ can grow, so re-index afterwards
  Entry& e = entries_[slot];
  e.running = false;
  // A routine stopped while it was running is destroyed only here, once it has suspended and its
  // frame is no longer executing.
  if (e.cancelled || e.top.done()) Free(slot);
}

void RoutineRunner::Free(std::uint32_t slot) {
  Entry& e = entries_[slot];
  if (!e.live) return;
  Routine::CoHandle top = e.top;
  e.top = {};
  e.current = {};
  e.condition = nullptr;
  e.live = false;
  e.cancelled = false;
  e.kind = WaitKind::None;
  // Handles given out for the routine that just ended no longer match, even after the slot is
  // reused.
  ++e.generation;
  e.nextFree = freeHead_;
  freeHead_ = slot;
  --live_;
  // Destroying the frame runs its locals' destructors, which may reach back into the runner.
  if (top) top.destroy();
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Entry& e = entries_[handle.slot];
  if (e.running) {
    e.cancelled = true;  // freed when it next suspends
  } else {
    Free(handle.slot);
  }
}

void RoutineRunner::StopOwnedBy(AnyHandle owner) {
  if (owner.index == 0) return;
  for (std::uint32_t i = 1; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.live && e.hasOwner && e.owner == owner) Stop({i, e.generation});
  }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  if (handle.slot == 0 || handle.slot >= entries_.size()) return false;
  const Entry& e = entries_[handle.slot];
  return e.live && !e.cancelled && e.generation == handle.generation;
}

bool RoutineRunner::Due(const Entry& e) const {
  if (e.setFrame >= clock_->frameCount) return false;  // waits begun this frame resume next frame
  switch (e.kind) {
    case WaitKind::GameTime:
      // The small tolerance keeps rounding in the summed clock from delaying a wait by a whole
      // frame.
      return clock_->time + 1e-9 >= e.until;
    case WaitKind::RealTime:
      return clock_->realTime + 1e-9 >= e.until;
    case WaitKind::Frame:
      return static_cast<double>(clock_->frameCount) >= e.until;
    case WaitKind::Condition:
      return !e.condition || e.condition();
    default:
      return false;
  }
}

void RoutineRunner::TickFrame() {
  // Slots added during the pass lie beyond n and wait for the next one. A routine started in a
  // reused slot may still be visited, but Due refuses it because its wait began this frame.
  const std::size_t n = entries_.size();
  for (std::uint32_t i = 1; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.live || e.cancelled || e.running) continue;
    if (e.hasOwner && !e.owner.IsAlive()) {
      Free(i);
      continue;
    }
    if (Due(e)) Resume(i);
  }
}

void RoutineRunner::TickEndOfFrame() {
  // A wait stores the tick count at which it began. If that was 4, this pass has mark 5 and
  // resumes it; if the routine waits for the end of the frame again at once, it stores 5 and is
  // left for the next pass.
  const std::uint64_t mark = ++endOfFrameTicks_;
  const std::size_t n = entries_.size();
  for (std::uint32_t i = 1; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.live || e.cancelled || e.running || e.kind != WaitKind::EndOfFrame) continue;
    if (e.endOfFrameMark >= mark) continue;  // began waiting during this pass
    if (e.hasOwner && !e.owner.IsAlive()) {
      Free(i);
      continue;
    }
    Resume(i);
  }
}

}  // namespace engine

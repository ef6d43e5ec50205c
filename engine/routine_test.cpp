/*
 * Steps a scene by fixed virtual frames and checks when routines and delayed calls run. The small
 * coroutines count or log their progress through references to the test's locals, so the tests can
 * tell how far each got. Besides the timing of waits, they cover nesting, stopping by handle,
 * owner or the routine itself, and that nothing is left in the runner afterwards.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scene.h"

namespace engine {
namespace {

struct Owner : Component {};

// The coroutine frame keeps only a reference to marks, so the counter must still exist whenever
// the routine resumes.
Routine SecondsThenMark(float seconds, int& marks) {
  co_await WaitSeconds{seconds};
  ++marks;
}

Routine RealSecondsThenMark(float seconds, int& marks) {
  co_await WaitRealSeconds{seconds};
  ++marks;
}

Routine FramesThenMark(int frames, int& marks) {
  co_await WaitFrames{frames};
  ++marks;
}

Routine MillisecondsThenMark(int ms, int& marks, std::thread::id& resumedOn) {
  co_await WaitMilliseconds{ms};
  resumedOn = std::this_thread::get_id();
  ++marks;
}

struct WaitCase {
  const char* name;
  float timeScale;
  std::function<Routine(int&)> make;
  // The count must still be 0 here; the check after it steps only the difference between the two
  // numbers.
  int framesBefore;  // frames of 1/60 s after which it must not have resumed yet
  // A negative value skips the second check, for waits that must not end at all.
  int framesAfter;   // frames after which it must have resumed
};

// Half a second is 30 frames of 1/60 s, so the timed cases look at 29 and 31 and leave a frame of
// slack for rounding. Frame waits are exact: three frames are not over after 2 and are over after
// 3.
TEST(Routines, WaitsResumeAtTheRightFrame) {
  const std::vector<WaitCase> cases = {
      {"game seconds", 1, [](int& m) { return SecondsThenMark(0.5f, m); }, 29, 31},
      {"game seconds stand still at scale 0", 0, [](int& m) { return SecondsThenMark(0.5f, m); }, 600, -1},
      {"real seconds ignore scale 0", 0, [](int& m) { return RealSecondsThenMark(0.5f, m); }, 29, 31},
      {"frames", 1, [](int& m) { return FramesThenMark(3, m); }, 2, 3},
      {"one frame", 1, [](int& m) { return FramesThenMark(1, m); }, 0, 1},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.GetClock().timeScale = c.timeScale;
    auto& owner = scene.CreateObject("o").AddComponent<Owner>();
    int marks = 0;
    owner.StartRoutine(c.make(marks));
    scene.Step(c.framesBefore);
    EXPECT_EQ(marks, 0);
    if (c.framesAfter >= 0) {
      scene.Step(c.framesAfter - c.framesBefore);
      EXPECT_EQ(marks, 1);
    }
  }
}

Routine EndOfFrameMarker(std::vector<std::string>& log) {
  log.push_back("routine:start");
  co_await WaitEndOfFrame{};
  log.push_back("routine:end-of-frame");
}

TEST(Routines, EndOfFrameComesAfterTheFrameCalls) {
  std::vector<std::string> log;
  struct Late : Component {
    std::vector<std::string>* log;
    void OnAfterFrame() override { log->push_back("after-frame"); }
    // Starting the routine runs it to its first wait, so "routine:start" is logged before this
    // frame's OnAfterFrame.
    void OnFirstFrame() override { StartRoutine(EndOfFrameMarker(*log)); }
  };
  Scene scene;
  scene.CreateObject("o").AddComponent<Late>().log = &log;
  scene.Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"routine:start", "after-frame", "routine:end-of-frame"}));
}

// Counts once when started and once for each resume, and ends only by being stopped.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await WaitFrames{1};
  }
}

TEST(Routines, StopByHandleAndByOwnerDestroyAndDeactivate) {
  Scene scene;
  auto& owner = scene.CreateObject("o").AddComponent<Owner>();
  int byHandle = 0, byDestroy = 0;
  RoutineHandle h = owner.StartRoutine(Forever(byHandle));
  auto& other = scene.CreateObject("p").AddComponent<Owner>();
  other.StartRoutine(Forever(byDestroy));
  scene.Step(2);
  // One tick from the start plus one for each of the two steps.
  EXPECT_EQ(byHandle, 3);
  owner.StopRoutine(h);
  scene.Destroy(other.Object());
  scene.Step(3);
  EXPECT_EQ(byHandle, 3);
  EXPECT_EQ(byDestroy, 4);  // the frame that ends in its destroy still runs it
  EXPECT_FALSE(scene.Routines().IsRunning(h));

  int byDeactivate = 0;
  owner.StartRoutine(Forever(byDeactivate));
  owner.Object().SetActive(false);
  scene.Step(3);
  // Only the tick from the start is counted: deactivating the object stops the routine before any
  // frame resumes it.
  EXPECT_EQ(byDeactivate, 1);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child:start");
  co_await WaitFrames{2};
  log.push_back("child:end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent:start");
  co_await Child(log);
  log.push_back("parent:after-child");
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
  std::vector<std::string> log;
  Scene scene;
  auto& owner = scene.CreateObject("o").AddComponent<Owner>();
  owner.StartRoutine(Parent(log));
  // No frame has run yet: starting the parent also runs the child up to its first wait.
  EXPECT_EQ(log, (std::vector<std::string>{"parent:start", "child:start"}));
  scene.Step(2);
  // The parent continues in the same resume that ends the child, so two frames are enough for both
  // last entries.
  EXPECT_EQ(log, (std::vector<std::string>{"parent:start", "child:start", "child:end", "parent:after-child"}));
}

// Takes the handle by reference because it is known only after StartRoutine returns; the wait
// before its use gives the test time to fill it in.
Routine StopsItself(Component& owner, RoutineHandle& self, int& after) {
  co_await WaitFrames{1};
  owner.StopRoutine(self);
  // Stopping a running routine only marks it. The body goes on to this wait, where it is freed, so
  // the increment below is never reached.
  co_await WaitFrames{1};
  ++after;
}

TEST(Routines, ARoutineCanStopItself) {
  Scene scene;
  auto& owner = scene.CreateObject("o").AddComponent<Owner>();
  RoutineHandle self;
  int after = 0;
  self = owner.StartRoutine(StopsItself(owner, self, after));
  scene.Step(4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST(Routines, AsyncMillisecondWaitsResumeOnTheMainThread) {
  Scene scene;
  int marks = 0;
  std::thread::id resumedOn;
  scene.StartAsync(MillisecondsThenMark(250, marks, resumedOn));
  // 250 ms are 15 frames: 14 fall short, and the two steps that follow bring it to 16, about 267
  // ms.
  scene.Step(14);  // 233 ms of virtual real time
  EXPECT_EQ(marks, 0);
  scene.Step(2);
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(DelayedCalls, RunOnceRepeatOrNeverWhenCancelled) {
  Scene scene;
  auto& owner = scene.CreateObject("o").AddComponent<Owner>();
  int once = 0, repeated = 0, cancelled = 0;
  owner.CallLater("once", 0.1f, [&] { ++once; });
  owner.CallRepeating("tick", 0.3f, 0.3f, [&] { ++repeated; });
  owner.CallLater("never", 0.2f, [&] { ++cancelled; });
  EXPECT_TRUE(owner.IsCallPending("never"));
  owner.CancelCall("never");
  EXPECT_FALSE(owner.IsCallPending("never"));
  // One second covers the repeats at 0.3, 0.6 and 0.9 s. It also passes 0.2 s, when the cancelled
  // call would have run.
  scene.StepSeconds(1.0f);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  EXPECT_EQ(cancelled, 0);

  scene.Destroy(owner.Object());
  // Long enough for three more repeats if destroying the owner had not dropped the call.
  scene.StepSeconds(1.0f);
  EXPECT_EQ(repeated, 3);
  EXPECT_EQ(scene.Calls().Count(), 0u);
}

}  // namespace
}  // namespace engine

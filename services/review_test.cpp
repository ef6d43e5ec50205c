#include "services/review.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "sdk/store_review_sdk.h"
#include "services/main_thread_dispatcher.h"
#include "services/services_start_rig.h"

namespace Quorvel {
namespace {

using sdk::ReviewErrorCode;
using sdk::ReviewStepSim;

// The services' rig with the store review stand-in. The workers run in lockstep with the frames:
// a worker's sleep parks it until the next frame, and each frame waits until every worker has
// parked or ended, so the stepped clock never outruns them and nothing waits real time.
struct ReviewRig {
  ReviewRig() {
    Review::ResetForTests();
    Review::SetSleep([this](std::chrono::milliseconds ms, std::stop_token stop) {
      std::unique_lock lock(mutex);
      polls.fetch_add(1);
      slept.fetch_add(static_cast<int>(ms.count()));
      const std::int64_t at = frame;
      ++parkedAt[at];
      wake.notify_all();
      wake.wait(lock, stop, [&] { return frame > at; });
      --parkedAt[at];
    });
    store = sdk::StoreReviewSdk::Instance();
  }
  ~ReviewRig() { Review::ResetForTests(); }

  void Frame() {
    {
      std::lock_guard lock(mutex);
      ++frame;
    }
    wake.notify_all();
    rig.ads->scene.Frame(1.0f / 60);
    // A worker parks or ends at once; an ended one says nothing, so look again every millisecond
    // (the ten seconds are only a guard).
    std::unique_lock lock(mutex);
    for (int i = 0; i < 10000 && !parkedAfter(); ++i) wake.wait_for(lock, std::chrono::milliseconds(1));
  }
  // Every live worker has polled since this frame began (the rest have ended).
  bool parkedAfter() { return Review::WaitingWorkers() == parkedAt[frame]; }
  template <typename Condition>
  bool Until(Condition condition, int frames = 600) {
    for (int i = 0; i < frames && !condition(); ++i) Frame();
    return condition();
  }
  bool UntilIdle() {
    return Until([] { return !Review::IsWorking(); });
  }
  bool UntilDialog() {
    return Until([this] { return store->DialogShowing(); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  ads_test::StartRig rig;
  sdk::StoreReviewSdk* store = nullptr;
  std::mutex mutex;
  std::condition_variable_any wake;
  std::int64_t frame = 0;
  std::map<std::int64_t, int> parkedAt;  // workers asleep, by the frame they polled in
  std::atomic<int> polls{0}, slept{0};
};

TEST(Review, AFlowRequestsLaunchesShowsTheDialogAndEndsWhenItCloses) {
  ReviewRig r;
  ASSERT_NE(r.store, nullptr);
  Review::RequestReview();
  EXPECT_TRUE(Review::IsWorking());
  // The second request while the first runs is refused.
  Review::RequestReview();
  EXPECT_TRUE(r.rig.ads->Logged("[PLENARA][WARN] Review is already working"));
  ASSERT_TRUE(r.UntilDialog());
  EXPECT_EQ(r.store->Requests(), 1);
  EXPECT_EQ(r.store->Launches(), 1);
  EXPECT_TRUE(Review::IsWorking());  // the launch ends with the dialog
  r.store->CloseDialog(5);
  ASSERT_TRUE(r.UntilIdle());
  EXPECT_EQ(r.store->LastRating(), 5);
  EXPECT_GT(r.polls.load(), 0);
  EXPECT_EQ(r.slept.load() % 200, 0);  // every poll waits 200 ms
  EXPECT_TRUE(r.rig.ads->Logged("Waiting for review flow operation to finish"));
  EXPECT_TRUE(r.rig.ads->Logged("Waiting for launch flow operation to finish"));
  EXPECT_FALSE(r.rig.ads->Logged("[PLENARA][ERROR]"));
  // Free again: the next request runs.
  Review::RequestReview();
  ASSERT_TRUE(r.UntilDialog());
  EXPECT_EQ(r.store->Requests(), 2);
  r.store->CloseDialog(0);
  EXPECT_TRUE(r.UntilIdle());
}

TEST(Review, ARequestOrLaunchErrorIsLoggedByNameAndEndsTheFlow) {
  struct Case {
    const char* name;
    ReviewStepSim request, launch;
    int launches;
    const char* logged;
  };
  const ReviewStepSim ok;
  const Case cases[] = {
      {"request", {ReviewStepSim::Kind::Error, ReviewErrorCode::NetworkError}, ok, 0, "[PLENARA][ERROR] NetworkError"},
      {"launch",
       ok,
       {ReviewStepSim::Kind::Error, ReviewErrorCode::StoreNotInstalled},
       1,
       "[PLENARA][ERROR] StoreNotInstalled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewRig r;
    r.store->sim.request = c.request;
    r.store->sim.launch = c.launch;
    Review::RequestReview();
    ASSERT_TRUE(r.UntilIdle());
    EXPECT_EQ(r.store->Launches(), c.launches);
    EXPECT_EQ(r.store->DialogsShown(), 0);
    EXPECT_TRUE(r.rig.ads->Logged(c.logged)) << r.rig.ads->log;
  }
}

// A failure thrown inside the flow used to leave it marked as working, refusing every later
// request; it is logged and the next request runs.
TEST(Review, AThrownFailureEndsTheFlowAndTheNextRequestRuns) {
  for (const bool inLaunch : {false, true}) {
    SCOPED_TRACE(inLaunch ? "launch throws" : "request throws");
    ReviewRig r;
    (inLaunch ? r.store->sim.launch : r.store->sim.request).kind = ReviewStepSim::Kind::Throw;
    Review::RequestReview();
    ASSERT_TRUE(r.UntilIdle());
    EXPECT_TRUE(r.rig.ads->Logged("[PLENARA][ERROR] Review flow failed while")) << r.rig.ads->log;
    r.store->sim = sdk::StoreReviewSim{};
    r.store->sim.quotaReached = true;
    Review::RequestReview();
    EXPECT_FALSE(r.rig.ads->Logged("Review is already working"));
    ASSERT_TRUE(r.UntilIdle());
    EXPECT_EQ(r.store->Requests(), 2);
    EXPECT_EQ(r.store->Launches(), inLaunch ? 2 : 1);
  }
}

TEST(Review, WithThePromptQuotaUsedUpTheLaunchSucceedsWithoutADialog) {
  ReviewRig r;
  r.store->sim.quotaReached = true;
  Review::RequestReview();
  ASSERT_TRUE(r.UntilIdle());
  EXPECT_EQ(r.store->Launches(), 1);
  EXPECT_EQ(r.store->DialogsShown(), 0);
  EXPECT_FALSE(r.rig.ads->Logged("[PLENARA][ERROR]"));
}

TEST(Review, QuitStopsAWorkerWaitingForTheDialog) {
  ReviewRig r;
  Review::RequestReview();
  ASSERT_TRUE(r.UntilDialog());
  const int polls = r.polls.load();
  r.Frames(12);
  EXPECT_GT(r.polls.load(), polls);  // still waiting
  Review::Quit();                    // joins: returns only once the worker has ended
  EXPECT_FALSE(Review::IsWorking());
  const int after = r.polls.load();
  r.Frames(12);
  EXPECT_EQ(r.polls.load(), after);
}

TEST(Review, PrepareAndDisplayRunsBothStepsOnTheCallersRoutineWithoutTheFlag) {
  ReviewRig r;
  MainThreadDispatcher::Instance()->StartRoutine(Review::PrepareAndDisplay());
  ASSERT_TRUE(r.UntilDialog());
  EXPECT_FALSE(Review::IsWorking());
  EXPECT_EQ(r.polls.load(), 0);  // no worker
  // A RequestReview meanwhile is not refused by it.
  r.store->CloseDialog(0);
  r.store->sim.request = {ReviewStepSim::Kind::Throw, ReviewErrorCode::NoError};
  MainThreadDispatcher::Instance()->StartRoutine(Review::PrepareAndDisplay());
  r.Frames(6);
  EXPECT_TRUE(r.rig.ads->Logged("Review flow failed while requesting"));
  EXPECT_FALSE(Review::IsWorking());
}

}  // namespace
}  // namespace Quorvel

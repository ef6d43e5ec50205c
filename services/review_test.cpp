#include "services/review.h"

#include <gtest/gtest.h>

#include "sdk/store_review_sdk.h"
#include "services/main_thread_dispatcher.h"
#include "services/services_start_rig.h"
#include "services/stepped_review_sleep.h"

namespace Quorvel {
namespace {

using sdk::ReviewErrorCode;
using sdk::ReviewStepSim;

// The services' rig with the store review stand-in; the workers sleep on the stepped clock, so
// nothing waits real time and every run goes the same way.
struct ReviewRig {
  ReviewRig() {
    Review::ResetForTests();
    sleep = &rig.Scene().CreateObject("ReviewSleep").AddComponent<SteppedReviewSleep>();
    store = sdk::StoreReviewSdk::Instance();
  }
  ~ReviewRig() { Review::ResetForTests(); }

  template <typename Condition>
  bool Until(Condition condition, int frames = 600) {
    for (int i = 0; i < frames && !condition(); ++i) rig.Scene().Frame(1.0f / 60);
    return condition();
  }
  bool UntilIdle() {
    return Until([] { return !Review::IsWorking(); });
  }
  bool UntilDialog() {
    return Until([this] { return store->DialogShowing(); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rig.Scene().Frame(1.0f / 60);
  }
  int Polls() const { return sleep->Sleeps(); }

  ads_test::StartRig rig;
  SteppedReviewSleep* sleep = nullptr;
  sdk::StoreReviewSdk* store = nullptr;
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
  // The request ends after 0.3 s and the launch's dialog 0.5 s later: the first poll after each
  // end notices it, polling every 200 ms.
  EXPECT_EQ(r.Polls(), 2 + 3);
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
  const int polls = r.Polls();
  r.Frames(12);
  EXPECT_EQ(r.Polls(), polls + 1);  // still waiting
  Review::Quit();                   // joins: returns only once the worker has ended
  EXPECT_FALSE(Review::IsWorking());
  const int after = r.Polls();
  r.Frames(12);
  EXPECT_EQ(r.Polls(), after);
}

TEST(Review, PrepareAndDisplayRunsBothStepsOnTheCallersRoutineWithoutTheFlag) {
  ReviewRig r;
  MainThreadDispatcher::Instance()->StartRoutine(Review::PrepareAndDisplay());
  ASSERT_TRUE(r.UntilDialog());
  EXPECT_FALSE(Review::IsWorking());
  EXPECT_EQ(r.Polls(), 0);  // no worker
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

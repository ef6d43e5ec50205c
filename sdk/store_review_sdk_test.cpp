/*
 * Drives the store component through a scene stepped at 60 frames a second and checks how each
 * operation ends. Most tests go through the rig's Launch, which requests a token, spends it and
 * stops just after the launch falls due. By then the dialog is open, or the operation has ended if
 * an error or the quota was set.
 */
#include "sdk/store_review_sdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/click_by_name.h"
#include "sdk/store_review_dialog.h"

namespace sdk {
namespace {

// The stand-in on its own object, store page launches recorded; operations are polled as a
// worker would.
struct StoreRig {
  StoreRig() {
    StoreReviewSdk::SetLauncher([this](const std::vector<std::string>& argv) {
      launches.push_back(argv);
      return engine::Success();
    });
    store = &scene.CreateObject("AdSdks").AddComponent<StoreReviewSdk>(StoreReviewSim{}, "");
    // The component took its launcher when it was made. Clearing the shared one keeps a lambda
    // that points at this rig from reaching components made later.
    StoreReviewSdk::SetLauncher({});
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame: 0.15 s gives 9 frames.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) scene.Frame(1.0f / 60);
  }
  // A request, then a launch with its answer, as far as the dialog.
  std::shared_ptr<ReviewOperation> Launch() {
    auto request = store->RequestReviewFlow();
    // The extra 0.05 s is three frames, enough to pass the due time despite rounding.
    Seconds(store->sim.requestLatency + 0.05);
    EXPECT_TRUE(request->IsDone());
    auto launch = store->LaunchReviewFlow(request->GetResult());
    Seconds(store->sim.launchLatency + 0.05);
    return launch;
  }
  // Press and release each get a frame of their own, so the dialog's OnFrame can see the press.
  void Key(int key) {
    scene.GetInput().QueueKey(key, true);
    scene.Frame(1.0f / 60);
    scene.GetInput().QueueKey(key, false);
    scene.Frame(1.0f / 60);
  }

  engine::Scene scene;
  StoreReviewSdk* store = nullptr;
  std::vector<std::vector<std::string>> launches;
};

TEST(StoreReviewSdk, ARequestEndsAfterItsLatencyWithATokenForOneLaunch) {
  StoreRig rig;
  auto request = rig.store->RequestReviewFlow();
  rig.Seconds(0.2);
  EXPECT_FALSE(request->IsDone());
  // Brings the total to 0.35 s, so the default request latency must lie between 0.2 and 0.35 s.
  rig.Seconds(0.15);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
  EXPECT_NE(request->GetResult().token, 0u);
  // This call uses up the token at once, so the next one fails although the first has not resolved
  // yet.
  auto first = rig.store->LaunchReviewFlow(request->GetResult());
  auto again = rig.store->LaunchReviewFlow(request->GetResult());  // a token serves once
  auto none = rig.store->LaunchReviewFlow({});
  rig.Seconds(0.6);
  EXPECT_FALSE(first->IsDone());  // the dialog is open
  EXPECT_TRUE(rig.store->DialogShowing());
  EXPECT_EQ(again->Error(), ReviewErrorCode::InvalidRequest);
  EXPECT_EQ(none->Error(), ReviewErrorCode::InvalidRequest);
}

TEST(StoreReviewSdk, TheDialogClosesByAStarNotNowEscOrTheStorePageAndEndsTheLaunch) {
  struct Case {
    const char* how;
    int rating;
    bool storePage;
  };
  const Case cases[] = {{"ReviewStar4", 4, false},
                        {StoreReviewDialog::kNotNowButton, 0, false},
                        {"Esc", 0, false},
                        {StoreReviewDialog::kStorePageButton, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A new rig for each case, so the last rating starts at 0 and no launch is carried over.
    StoreRig rig;
    auto launch = rig.Launch();
    ASSERT_TRUE(rig.store->DialogShowing());
    EXPECT_FALSE(launch->IsDone());
    EXPECT_FALSE(rig.scene.GetInput().KeyPressed(engine::keys::Escape));  // keys stay with the dialog
    if (std::string(c.how) == "Esc") {
      rig.Key(engine::keys::Escape);
    } else {
      ASSERT_EQ(engine::ui::ClickByName(rig.scene, c.how), engine::ui::ClickResult::Clicked) << c.how;
      // Lets a frame finish after the click, since the dialog object is destroyed at a frame's
      // end.
      rig.scene.Frame(1.0f / 60);
    }
    EXPECT_FALSE(rig.store->DialogShowing());
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(rig.store->LastRating(), c.rating);
    if (c.storePage) {
      ASSERT_EQ(rig.launches.size(), 1u);
      // With no program set, the opener passes xdg-open and the address to the launcher as
      // separate arguments.
      EXPECT_EQ(rig.launches[0], (std::vector<std::string>{"xdg-open", rig.store->sim.storePage}));
    } else {
      EXPECT_TRUE(rig.launches.empty());
    }
  }
}

TEST(StoreReviewSdk, ErrorsQuotaAndThrowsAsSet) {
  StoreRig rig;
  rig.store->sim.quotaReached = true;
  auto quiet = rig.Launch();
  EXPECT_TRUE(quiet->IsDone());
  EXPECT_EQ(quiet->Error(), ReviewErrorCode::NoError);
  EXPECT_EQ(rig.store->DialogsShown(), 0);

  // The quota is still used up here, but a set error is checked before it and decides the result.
  rig.store->sim.launch = {ReviewStepSim::Kind::Error, ReviewErrorCode::ServiceUnavailable};
  EXPECT_EQ(rig.Launch()->Error(), ReviewErrorCode::ServiceUnavailable);
  rig.store->sim.launch = {ReviewStepSim::Kind::Throw, ReviewErrorCode::NoError};
  // The throw comes before the token is looked at, so any number will do.
  EXPECT_THROW(rig.store->LaunchReviewFlow({1}), std::runtime_error);
  rig.store->sim.request = {ReviewStepSim::Kind::Throw, ReviewErrorCode::NoError};
  EXPECT_THROW(rig.store->RequestReviewFlow(), std::runtime_error);
}

TEST(StoreReviewSdk, AnOperationLeftWhenTheStoreGoesEnds) {
  StoreRig rig;
  // Stops with the dialog open, so this covers the operation held for the dialog, not one still
  // waiting in the queue.
  auto launch = rig.Launch();
  ASSERT_FALSE(launch->IsDone());
  // The store pointer is dead after this; the test reads only the operation, which its shared
  // pointer keeps alive.
  rig.scene.DestroyImmediate(rig.store->Object());
  ASSERT_TRUE(launch->IsDone());
  EXPECT_EQ(launch->Error(), ReviewErrorCode::ServiceUnavailable);
}

}  // namespace
}  // namespace sdk

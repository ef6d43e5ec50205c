/*
 * Runs the tracker against the services' start rig and reads the results from the rig's log and
 * from the events the attribution SDK recorded. The tests differ in when the tracker starts:
 * before the services, after they are ready, or not at all. TrackerRig clears the tracker's static
 * state around each test, so none inherits a flag or a waiting callback.
 */
#include "services/event_tracker.h"

#include <gtest/gtest.h>

#include "sdk/attribution_sdk.h"
#include "services/services_start_rig.h"

namespace Quorvel {
namespace {

struct TrackerRig {
  // The rig member is built before this body runs and destroyed after the destructor's body, so
  // both resets happen while the rig exists.
  TrackerRig() { EventTracker::ResetForTests(); }
  ~TrackerRig() { EventTracker::ResetForTests(); }
  int Count(std::string_view needle) const {
    int n = 0;
    const std::string& text = rig.ads->log;
    // The search resumes one character after each hit, so a message repeated in the log is counted
    // each time.
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
  ads_test::StartRig rig;
};

// Before the services are ready only the milestones reach the attribution SDK; after, every
// stage is logged; Initialize takes effect once, when they become ready.
TEST(EventTracker, InitialisesOnceWhenTheServicesBecomeReady) {
  TrackerRig t;
  EventTracker::AfterSceneLoad();
  EventTracker::Initialize();  // a second call before ready still initialises once
  Plenara::AfterSceneLoad();
  // Plenara::AfterSceneLoad only begins the start-up; the tracker must stay uninitialised until
  // the ready event has been raised.
  EXPECT_FALSE(EventTracker::IsInitialized());
  ASSERT_TRUE(t.rig.UntilInitialized());
  EXPECT_TRUE(EventTracker::IsInitialized());
  EXPECT_EQ(t.Count("[PLENARA][INFO] Initialize Event Tracker"), 1);
  // A second callback left over from the repeated call would have logged this line.
  EXPECT_EQ(t.Count("Event Tracker is already initialized!"), 0);
  EventTracker::Initialize();
  EXPECT_EQ(t.Count("[PLENARA][INFO] Event Tracker is already initialized!"), 1);
}

TEST(EventTracker, StagesBeforeAndAfterTheServicesAreReady) {
  TrackerRig t;
  Plenara::AfterSceneLoad();
  ASSERT_TRUE(t.rig.UntilInitialized());
  sdk::AttributionSdk* attribution = sdk::AttributionSdk::Instance();
  ASSERT_NE(attribution, nullptr);
  // Not yet initialised: only logged as such, the milestones are still sent.
  EventTracker::ClearStage(10, "PartLevel");
  EventTracker::ClearStage(15, "PartLevel");
  EventTracker::TryStage(11, "PartLevel");
  EventTracker::LogCustomEvent("Bought", {{"item", "refill"}});
  // All four calls log the notice, the milestone included, since ClearStage goes on to the
  // initialised check after sending. Stage 15 is no milestone, so Stage10 is the one event sent.
  EXPECT_EQ(t.Count("[PLENARA][INFO] Event Tracker is NOT initialized!"), 4);
  EXPECT_EQ(attribution->Events(), (std::vector<std::string>{"Stage10"}));
  EXPECT_FALSE(t.rig.ads->Logged("Default Event Tracker"));

  EventTracker::Initialize();
  EventTracker::TryStage(20, "PartLevel");
  EventTracker::ClearStage(20, "PartLevel");
  EventTracker::ClearStage(30, "PartLevel");
  EventTracker::ClearStage(40, "PartLevel");
  // Stage20 appears once, from ClearStage; trying stage 20 sends nothing. Stage 40 is logged when
  // cleared but is not a milestone.
  EXPECT_EQ(attribution->Events(), (std::vector<std::string>{"Stage10", "Stage20", "Stage30"}));
  EXPECT_TRUE(t.rig.ads->Logged("[PLENARA][INFO] Default Event Tracker: Trying PartLevel 20\n"));
  EXPECT_TRUE(t.rig.ads->Logged("[PLENARA][INFO] Default Event Tracker: Cleared PartLevel 20\n"));
  EXPECT_TRUE(t.rig.ads->Logged("Default Event Tracker: Cleared PartLevel 40\n"));

  EventTracker::LogCustomEvent("Opened", {});
  EventTracker::LogCustomEvent("Bought", {{"item", "refill"}, {"price", "120"}});
  EXPECT_TRUE(t.rig.ads->Logged("Default Event Tracker: Opened logged without any parameters\n"));
  // The pairs must come out in the order given, each on its own line.
  EXPECT_TRUE(
      t.rig.ads->Logged("Default Event Tracker: Bought logged with parameters: \nitem : refill\nprice : 120\n"));
}

TEST(EventTracker, AMilestoneWithoutTheAttributionSdkIsSaidNotSent) {
  TrackerRig t;
  // The services are not started in this test, so no attribution SDK exists; the warning below
  // depends on that.
  ASSERT_EQ(sdk::AttributionSdk::Instance(), nullptr);
  EventTracker::ClearStage(10, "PartLevel");
  EXPECT_TRUE(t.rig.ads->Logged("[PLENARA][WARN] attribution SDK not started; Stage10 not sent"));
}

}  // namespace
}  // namespace Quorvel

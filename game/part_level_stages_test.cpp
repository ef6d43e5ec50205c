#include "game/part_level_stages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/persistent_data.h"
#include "engine/platform/preferences.h"
#include "sdk/attribution_sdk.h"
#include "sdk/store_review_sdk.h"
#include "services/event_tracker.h"
#include "services/review.h"
#include "services/services_start_rig.h"
#include "services/stepped_review_sleep.h"

namespace {

using Orvik::Cref::CrefBOOL;
using Orvik::Cref::CrefINT;

// The services started and the tracker ready, the follower on a level object at level 0, the
// review flow answered by the store stand-in (its workers sleep on the stepped clock).
struct StagesRig {
  StagesRig() {
    Quorvel::EventTracker::ResetForTests();
    Quorvel::Review::ResetForTests();
    start.Scene().CreateObject("ReviewSleep").AddComponent<Quorvel::SteppedReviewSleep>();
    Quorvel::Plenara::AfterSceneLoad();
    Quorvel::EventTracker::AfterSceneLoad();
    EXPECT_TRUE(start.UntilInitialized());
    Follow();
  }
  ~StagesRig() {
    Quorvel::Review::ResetForTests();
    Quorvel::EventTracker::ResetForTests();
  }
  void Follow() {
    engine::SceneObject& level = start.Scene().CreateObject("Level");
    PartLevelStages::Add(level, &partLevel, &tutorial);
    start.Scene().Frame(1.0f / 60);
  }
  // Raises the part level by one, as a join or a full bar does.
  void Rise() {
    partLevel.SetValue(partLevel.Value() + 1);
    partLevel.SaveValue();
  }
  std::string AttributionLines() {
    sdk::AttributionSdk::Instance()->Lines().Flush();
    std::ifstream in(start.folder.Path() / "sdk" / "attribution.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int Requests() { return sdk::StoreReviewSdk::Instance()->Requests(); }
  template <typename Condition>
  bool Until(Condition condition) {
    for (int i = 0; i < 600 && !condition(); ++i) start.Scene().Frame(1.0f / 60);
    return condition();
  }

  // The values outlive the scene in `start`, whose listeners let go of them when it goes.
  CrefINT partLevel{"stagesPartLevel", 0};
  CrefBOOL tutorial{"stagesTutorial", false};
  ads_test::StartRig start;
};

TEST(PartLevelStages, ARiseClearsTheShownLevelAndTriesTheNextAndShownTenReachesAttribution) {
  StagesRig rig;
  for (int i = 0; i < 9; ++i) rig.Rise();  // shows 10
  EXPECT_TRUE(rig.start.ads->Logged("Default Event Tracker: Cleared PartLevel 1\n"));
  EXPECT_TRUE(rig.start.ads->Logged("Default Event Tracker: Trying PartLevel 10\n"));
  EXPECT_EQ(rig.AttributionLines().find("Stage10"), std::string::npos);
  rig.Rise();  // shows 11
  EXPECT_TRUE(rig.start.ads->Logged("Default Event Tracker: Cleared PartLevel 10\n"));
  EXPECT_TRUE(rig.start.ads->Logged("Default Event Tracker: Trying PartLevel 11\n"));
  EXPECT_NE(rig.AttributionLines().find(R"("name":"Stage10")"), std::string::npos) << rig.AttributionLines();
  // A load or a reset sets the value lower (or again): no stage.
  rig.partLevel.SetValue(0);
  rig.partLevel.SetValue(0);
  EXPECT_FALSE(rig.start.ads->Logged("Cleared PartLevel 11"));
}

TEST(PartLevelStages, TheReviewIsAskedOnceWhenTheLevelFirstShowsFourOutsideTheTutorial) {
  StagesRig rig;
  rig.tutorial.SetValue(true);
  rig.Rise();
  rig.Rise();
  rig.Rise();  // shows 4 in the tutorial: not asked
  EXPECT_EQ(rig.Requests(), 0);
  rig.tutorial.SetValue(false);
  rig.Rise();  // shows 5: the first rise to 4 or more outside the tutorial
  EXPECT_EQ(rig.Requests(), 1);
  EXPECT_TRUE(rig.Until([] { return sdk::StoreReviewSdk::Instance()->DialogShowing(); }));
  sdk::StoreReviewSdk::Instance()->CloseDialog(0);
  EXPECT_TRUE(rig.Until([] { return !Quorvel::Review::IsWorking(); }));
  rig.Rise();
  EXPECT_EQ(rig.Requests(), 1);
  // Once per install: a new follower (the next start) does not ask again.
  Quorvel::Review::ResetForTests();
  rig.Follow();
  rig.Rise();
  EXPECT_EQ(rig.Requests(), 1);
  EXPECT_NE(engine::Preferences::Load(rig.start.folder.Path() / std::string(engine::Preferences::kFileName))
                .GetInt(PartLevelStages::kReviewAskedKey),
            0);
}

}  // namespace

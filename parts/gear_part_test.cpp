/*
 * Tests parts on a small board and their data without one. The board tests stand gears with given
 * part levels, then drive flights or contact callbacks by hand and read the gear's state back. The
 * last two cover the stored highest level in the part manager and remote records for a data asset.
 */
#include "parts/gear_part.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "board/gear.h"
#include "board/placement_point.h"
#include "board/test_board.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "parts/gear_part_data.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_part_point.h"
#include "parts/gear_part_trigger.h"

namespace {

using board_test::BoardJson;
using board_test::TestBoard;

TEST(GearPart, AFlightEndsExactlyOnAPointThatMovesAndTurnsAndItsColliderIsOffMeanwhile) {
  TestBoard t(BoardJson({{1, {}}, {2, {}, "normal", 6, 0}}));
  ASSERT_TRUE(t.Ok());
  Gear* from = t.Stand(1, {3, 3});
  Gear* to = t.Stand(2, {3});
  GearPart& part = *from->ownedGearParts.front().Get();
  part.TakeOutFromFormerGear();
  GearPartPoint& slot = *to->GetFirstEmptyPoint();
  // Occupy comes before the flight, so the slot is already taken while the part is on its way. The
  // counts follow at once: the sender falls from 2 to 1, the receiver rises from 1 to 2.
  slot.Occupy(part);
  part.MoveToNewGear(slot);
  EXPECT_EQ(to->PartCount(), 2) << "counted by the receiver at once";
  EXPECT_EQ(from->PartCount(), 1);
  engine::Collider& body = *part.meshCollider.Get();
  int frames = 0;
  // The limit of 60 frames, twice the expected flight, keeps a flight that never ends from hanging
  // the test.
  while (part.IsFlying() && frames < 60) {
    EXPECT_FALSE(body.Enabled());
    // The receiving gear slides away and turns while the part is on its way.
    to->Object().SetPosition(to->Object().Position() + glm::vec3(0.05f, 0, 0.02f));
    // Over 30 frames the gear turns about 90 degrees and slides 1.5 along x and 0.6 along z, so a
    // flight aimed at the slot's first position would miss it clearly.
    to->root->SetLocalRotation(to->root->LocalRotation() * glm::angleAxis(glm::radians(3.0f), glm::vec3(0, 1, 0)));
    t.scene.Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1) << "half a second at 60 frames per second";
  EXPECT_TRUE(body.Enabled());
  EXPECT_EQ(part.Object().Parent(), &slot.Object());
  // The local position must be exactly zero, while the world distance below gets a tolerance
  // because it passes through rotated float transforms.
  EXPECT_EQ(part.Object().LocalPosition(), glm::vec3(0));
  EXPECT_LT(glm::distance(part.Object().Position(), slot.Object().Position()), 1e-5f);
}

TEST(GearPart, TeethContactsMakeAGearRotatableUntilTheLastEnds) {
  TestBoard t(BoardJson({{0, {1}, "main", 0, 0}, {1, {0}, "normal", 10, 0}}));
  ASSERT_TRUE(t.Ok());
  t.scene.Step(1);
  Gear* gear = t.Stand(1, {0, 0});
  GearPart& a = *gear->ownedGearParts[0].Get();
  GearPart& b = *gear->ownedGearParts[1].Get();
  engine::SceneObject& other = t.scene.CreateObject("tooth");
  // A plain sphere without a GearPartTrigger is enough here: being rotatable depends on contact
  // alone, unlike the connection to the main gear.
  auto& collider = other.AddComponent<engine::SphereCollider>(0.1f);
  a.CallOnStay(collider);
  b.CallOnStay(collider);
  EXPECT_TRUE(gear->IsRotatableByGearPartTriggerStay());
  a.CallOnTriggerExit();
  EXPECT_FALSE(a.GetIsInsideTrigger());
  EXPECT_EQ(a.collidedWith.Get(), nullptr);
  EXPECT_TRUE(gear->IsRotatableByGearPartTriggerStay()) << "the other part still touches";
  b.CallOnTriggerExit();
  EXPECT_FALSE(gear->IsRotatableByGearPartTriggerStay());

  GearPart& mainPart = *t.P(0).GetCurrentGear()->ownedGearParts.front().Get();
  mainPart.CallOnStay(collider);
  // The same exit call that cleared the flag of part a must leave a main gear's part untouched.
  mainPart.CallOnTriggerExit();
  EXPECT_TRUE(mainPart.GetIsInsideTrigger()) << "the main gear's teeth stay in touch";
  EXPECT_TRUE(t.P(0).GetCurrentGear()->IsRotatableByGearPartTriggerStay());
}

TEST(GearPart, AToothTouchingTheMainGearOrAConnectedGearConnects) {
  TestBoard t(BoardJson({{0, {1}, "main", 0, 0}, {1, {0, 2}, "normal", 10, 0}, {2, {1}, "normal", 20, 0}}));
  ASSERT_TRUE(t.Ok());
  t.scene.Step(1);
  Gear* near = t.Stand(1, {0});
  Gear* far = t.Stand(2, {0});
  GearPart& nearPart = *near->ownedGearParts.front().Get();
  GearPart& farPart = *far->ownedGearParts.front().Get();
  const auto teethOf = [](GearPart& p) -> engine::Collider& {
    return *p.Object().FindChild("Teeth")->GetComponent<engine::Collider>();
  };
  GearPart& mainPart = *t.P(0).GetCurrentGear()->ownedGearParts.front().Get();
  EXPECT_FALSE(nearPart.HaveConnectionToMainDirectly()) << "touching nothing";
  // Contacts are fed in by calling CallOnStay directly, so the gears need not really overlap.
  nearPart.CallOnStay(teethOf(mainPart));
  EXPECT_TRUE(nearPart.HaveConnectionToMainDirectly());
  farPart.CallOnStay(teethOf(nearPart));
  EXPECT_FALSE(farPart.HaveConnectionToMainDirectly()) << "the near gear is not connected yet";
  // Only the flag changes, with no new contact, so the answer must be worked out on each call and
  // not stored when the touch began.
  near->haveConnectionToMain = true;
  EXPECT_TRUE(farPart.HaveConnectionToMainDirectly());
  // A later contact replaces the earlier one. This collider belongs to the connected near gear,
  // yet it does not count because it is not its teeth.
  farPart.CallOnStay(*near->draggableCollider.Get());
  EXPECT_FALSE(farPart.HaveConnectionToMainDirectly()) << "a body that is no tooth";
  farPart.CallOnStay(teethOf(nearPart));
  EXPECT_TRUE(farPart.HaveConnectionToMainDirectly()) << "back on the near gear's teeth";
  engine::SceneObject& teeth = *nearPart.Object().FindChild("Teeth");
  t.scene.DestroyImmediate(*teeth.GetComponent<GearPartTrigger>());
  EXPECT_FALSE(farPart.HaveConnectionToMainDirectly()) << "teeth whose trigger is gone";
  // The new trigger names the main gear's part. The far part gets no fresh contact, so its query
  // has to look the trigger up again through the collider it already holds.
  teeth.AddComponent<GearPartTrigger>().gearPart = engine::Handle<GearPart>(&mainPart);
  EXPECT_TRUE(farPart.HaveConnectionToMainDirectly()) << "a new trigger there counts at once";
}

TEST(GearPart, CheckForPartLevelIncreaseOnlyRaisesToALevelThatExists) {
  TestBoard t(BoardJson({{1, {}}}));
  ASSERT_TRUE(t.Ok());
  GearPartManager& parts = *GearPartManager::instance.Get();
  Orvik::Cref::CrefINT& stored = *parts.gearPartLevel;
  stored.SetValue(3);
  parts.CheckForPartLevelIncrease(5);
  EXPECT_EQ(stored.Value(), 5);
  parts.CheckForPartLevelIncrease(4);
  EXPECT_EQ(stored.Value(), 5);
  // LevelCount() is one past the last level, so it must be refused although it is higher than the
  // stored 5.
  parts.CheckForPartLevelIncrease(parts.LevelCount());
  EXPECT_EQ(stored.Value(), 5);
  // The 0 is set in memory only; reading 5 after the load proves that the raise itself wrote to
  // the store.
  stored.SetValue(0);
  stored.LoadValue();
  EXPECT_EQ(stored.Value(), 5) << "saved";
  // Saves 0 again, so the 5 does not stay in the store after this test.
  stored.SetValue(0);
  stored.SaveValue();

  engine::LogCapture log;
  EXPECT_EQ(parts.GetGearPart(parts.LevelCount()), nullptr);
  // CreateGearPart looks its template up through GetGearPart, so the two refused calls give one
  // log line each.
  EXPECT_EQ(parts.CreateGearPart(-1, nullptr), nullptr);
  EXPECT_EQ(log.Count("no part level"), 2) << log.Text();
  ASSERT_NE(parts.GetGearPart(0), nullptr);
}

TEST(GearPartData, FetchDataTakesAllThreeFieldsOrNothing) {
  struct Case {
    const char* name;
    const char* text;
    float money, additive;
    const char* sprite;
  };
  const Case cases[] = {
      {"all fields", R"({"moneyGainAmount": 7.5, "IncomeAdditive": 0.5, "sprite": "icons/a"})", 7.5f, 0.5f, "icons/a"},
      {"no picture: the asset loses its own", R"({"moneyGainAmount": 2})", 2, 0, ""},
      {"members the record lacks are ignored", R"({"moneyGainAmount": 3, "colour": "red"})", 3, 0, ""},
      {"not JSON", "{moneyGainAmount", 1, 0.1f, "icons/old"},
      {"not an object", "[1, 2]", 1, 0.1f, "icons/old"},
      {"a money figure of the wrong type", R"({"moneyGainAmount": "lots"})", 1, 0.1f, "icons/old"},
      {"a negative money figure", R"({"moneyGainAmount": -4})", 1, 0.1f, "icons/old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh asset. The authored 1, 0.1 and icons/old differ from the figures of
    // the accepted records, so a refused record shows as all three unchanged.
    GearPartData data("GearPart0", GearPartSaveData{1, 0.1f, "icons/old"});
    data.LoadRemoteData();
    EXPECT_EQ(data.moneyGainAmount, 1) << "the hook keeps the authored values";
    data.FetchData(Pellion::RemoteConfigObject{"GearPart0", c.text});
    EXPECT_FLOAT_EQ(data.moneyGainAmount, c.money);
    EXPECT_FLOAT_EQ(data.IncomeAdditive, c.additive);
    EXPECT_EQ(data.sprite, c.sprite);
  }
}

}  // namespace

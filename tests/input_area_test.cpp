// Locked areas played through the real pointer: a tap on a lid buys it; a press on a button that
// lies over a lid is the button's and buys nothing, though it still speeds the board up.
#include <gtest/gtest.h>

#include "economy/unlocker_handler.h"
#include "economy/unlocker_placement_point.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "tests/input_test_board.h"

namespace {

using input_test::InputBoard;

// Main 0 between a paid area over 1 and 2 and nothing else.
constexpr const char* kAreaBoard = R"({"points": [
    {"id": 0, "type": "main", "at": [0, 0], "neighbours": [1]},
    {"id": 1, "at": [2, 0], "neighbours": [0, 2]},
    {"id": 2, "at": [4, 0], "neighbours": [1]}],
    "areas": [{"price": 100, "points": [1, 2]}]})";

// Relies on the board having at least one area, since front() on an empty list is undefined;
// kAreaBoard has exactly one.
UnlockerPlacementPoint& Area(const InputBoard& b) { return *b.t.board.unlockers.front().Get(); }

TEST(InputArea, ATapOnALidBuysTheAreaAndItsPointsTakeGears) {
  InputBoard b(kAreaBoard, false);
  ASSERT_TRUE(b.Ok());
  UnlockerPlacementPoint& area = Area(b);
  ASSERT_TRUE(area.isUnlockable);
  EXPECT_FALSE(b.P(1).IsPlaceable());
  // The area costs 100, so 130 leaves the 30 checked after the tap.
  ASSERT_TRUE(b.account->GainMoney(130));
  b.Down(b.Screen(1));
  b.Up();
  EXPECT_FALSE(area.isUnlockable);
  EXPECT_EQ(b.money.Value(), 30u);
  EXPECT_TRUE(b.P(1).IsPlaceable() && b.P(2).IsPlaceable());
  // The purchase is checked straight after the tap, but the lid takes frames to shrink, so its
  // root is only expected to be inactive after these 40.
  b.Frames(40);
  EXPECT_FALSE(area.root->ActiveInHierarchy()) << "the lid has shrunk away";
  // Point 2 belongs to the same area as point 1, so this tap lands where the lid used to be.
  b.Down(b.Screen(2));
  b.Up();
  EXPECT_EQ(b.money.Value(), 30u) << "an open area takes no more taps";
  RaycastController& rays = *b.tools.raycastController.Get();
  EXPECT_TRUE(rays.unlockerTapped.HasListeners());
  b.t.scene.Destroy(b.t.board.unlockerHandler->Object());
  b.Frames(1);
  EXPECT_FALSE(rays.unlockerTapped.HasListeners()) << "the handler's listener goes with it";
}

TEST(InputArea, APressOnAButtonOverALidBuysNothingButSpeedsTheBoardUp) {
  InputBoard b(kAreaBoard, false);
  ASSERT_TRUE(b.Ok());
  // Five times the price, so an unchanged balance after the first press cannot be put down to a
  // lack of money.
  ASSERT_TRUE(b.account->GainMoney(500));
  engine::Scene& scene = b.t.scene;
  engine::SceneObject& hud = scene.CreateObject("Hud");
  hud.AddComponent<engine::ui::Root>(input_test::kScreen, 0.0f);
  const glm::vec2 at = b.Screen(1);
  // Subtracting half the 120 by 120 size centres the button on the point: with the point at (200,
  // 300) it would start at (140, 240) and reach (260, 360).
  engine::SceneObject& button =
      engine::ui::CreateNode(scene, "Card", &hud, engine::ui::NodeDef::Pinned({0, 0}, {120, 120}, at - glm::vec2(60)));
  button.AddComponent<engine::ui::Panel>();
  engine::ui::SetScreenSize(scene, input_test::kScreen);
  b.Frames(1);
  Orvik::Cref::CrefFLOAT& speed = *b.t.board.rotationSpeedHandler->speed;
  // Copied as a plain float before the press, because the speed itself changes with the tap.
  const float resting = speed.Value();
  b.Down(at);
  b.Up();
  EXPECT_TRUE(Area(b).isUnlockable) << "the press was the button's";
  EXPECT_EQ(b.money.Value(), 500u);
  EXPECT_GT(speed.Value(), resting) << "the tap speeds the board up";
  // The counter-check: with the hud and its button gone, a tap at the same position must reach the
  // lid, which shows that the button alone had held back the purchase.
  scene.Destroy(hud);
  b.Frames(2);
  b.Down(at);
  b.Up();
  EXPECT_FALSE(Area(b).isUnlockable) << "without the button the same tap buys it";
}

}  // namespace

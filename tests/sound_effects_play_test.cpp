// Which effects the player's actions play, heard through a recording device: each action of the
// table from a quiet start, then a sorting pass whose parts all land in one frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/gear.h"
#include "economy/unlocker_placement_point.h"
#include "parts/gear_part.h"
#include "parts/gear_part_point.h"
#include "sdk/recording_sound_device.h"
#include "sdk/sound_board.h"
#include "tests/input_test_board.h"
#include "ui/ui_sell_all.h"

namespace {

using input_test::InputBoard;
using sdk::SoundEffect;

const std::vector<int> kMixed{0, 1, 0};
const std::vector<int> kLevel3{3, 3, 3, 3, 3, 3};

// A board with a sound board in its scene and a device that records the voices. The device is
// declared before the board, so it is built first and outlives the scene that plays through it.
struct SoundRig {
  sdk::RecordingSoundDevice device;
  InputBoard b;
  sdk::SoundBoard* sounds = nullptr;
  explicit SoundRig(bool openAreas = true) : b({}, openAreas) {
    sounds = &b.t.scene.CreateObject("Sounds").AddComponent<sdk::SoundBoard>();
    b.Frames(1);
  }
  // A multiset ignores the order of the voices but keeps their number, so a second "lift" where
  // one is expected fails the comparison.
  std::multiset<std::string> Heard() const {
    std::multiset<std::string> out;
    for (const auto& v : device.voices) out.insert(std::string(sdk::ToString(v.effect)));
    return out;
  }
};

TEST(SoundEffects, EachActionPlaysItsEffects) {
  // The actions are lambdas without captures, which convert to plain function pointers; all they
  // need comes in through the board. openAreas is false only for the two cases that act on areas
  // still closed.
  struct Case {
    const char* action;
    void (*act)(InputBoard&);
    std::multiset<std::string> heard;
    bool openAreas = true;
  };
  const Case cases[] = {
      {"a gear dropped on a free point",
       [](InputBoard& b) {
         b.t.Stand(6, kMixed);
         b.DragTo(6, 8);
       },
       {"speed up", "lift", "place"}},
      {"a gear held over a full point it cannot join",
       [](InputBoard& b) {
         b.t.Stand(6, kMixed);
         // The lift, the move and the release are separate steps here, so that the gear is let go
         // over point 3, where the other gear stands.
         b.t.Stand(3, {4, 5});
         b.Lift(6);
         b.MoveTo(b.Over(3));
         b.Up();
       },
       {"speed up", "lift", "refused"}},
      {"two complete gears joined",
       [](InputBoard& b) {
         // Six parts of one level make each gear complete, unlike kMixed, and the drop then plays
         // "join" where a free point plays "place".
         b.t.Stand(6, kLevel3);
         b.t.Stand(8, kLevel3);
         b.DragTo(6, 8);
       },
       {"speed up", "lift", "join"}},
      {"a tap on empty ground",
       [](InputBoard& b) {
         b.Down({30, 900});
         b.Up();
       },
       {"speed up"}},
      {"Space",
       [](InputBoard& b) {
         b.t.scene.GetInput().QueueKey(engine::keys::Space, true);
         b.Frames(1);
       },
       {"speed up"}},
      {"sell all with a complete gear",
       [](InputBoard& b) {
         b.t.Stand(6, kLevel3);
         b.t.scene.CreateObject("SellAll").AddComponent<UI_SellAll>().OnPressed();
         b.Frames(1);
       },
       {"sell"}},
      {"an area opened", [](InputBoard& b) { b.t.OpenAreas(); }, {"area open"}, false},
      {"an area tapped without the money for it",
       [](InputBoard& b) {
         // A failed ASSERT returns from this lambda only. The loop goes on, and the missing
         // "refused" voice then fails the comparison as well.
         ASSERT_FALSE(b.t.board.unlockers.empty());
         UnlockerPlacementPoint* area = b.t.board.unlockers.front().Get();
         ASSERT_NE(area, nullptr);
         area->BuyUnlocker();
       },
       {"refused"},
       false},
  };
  // Each case gets a rig of its own, so voices and gears left by one action cannot reach the next.
  for (const Case& c : cases) {
    SoundRig rig(c.openAreas);
    ASSERT_TRUE(rig.b.Ok());
    c.act(rig.b);
    rig.b.Frames(1);
    EXPECT_EQ(rig.Heard(), c.heard) << c.action;
  }
  // Muted, the same actions play nothing.
  for (const Case& c : cases) {
    SoundRig rig(c.openAreas);
    // Muting comes before the action, so even the first "speed up" must be absent.
    rig.sounds->SetMuted(true);
    c.act(rig.b);
    rig.b.Frames(1);
    EXPECT_TRUE(rig.device.voices.empty()) << c.action;
  }
}

TEST(SoundEffects, ASortingPassThatLandsManyPartsInOneFramePlaysOneSnapAndOneComplete) {
  SoundRig rig;
  ASSERT_TRUE(rig.b.Ok());
  Gear* giver = rig.b.t.Stand(6, kLevel3);
  Gear* receiver = rig.b.t.Stand(8, {});
  rig.b.Frames(1);
  // Drops whatever the setup played, so the counts below belong to the moved parts alone.
  rig.device.voices.clear();
  std::vector<GearPart*> parts;
  // The pointers are copied first, so the loop below does not walk the giver's own list while
  // parts leave it.
  for (const auto& h : giver->GetGearPartsOnThis()) parts.push_back(h.Get());
  for (GearPart* part : parts) {
    GearPartPoint* point = receiver->GetFirstEmptyPoint();
    ASSERT_NE(point, nullptr);
    part->TakeOutFromFormerGear();
    // The point is occupied before the next turn asks for the first empty one, so the six parts
    // get six different points. No frame runs inside the loop, so all the moves begin together.
    point->Occupy(*part);
    part->MoveToNewGear(*point);
  }
  rig.b.t.Settle(1);
  EXPECT_TRUE(receiver->IsComplete());
  EXPECT_EQ(rig.device.Count(SoundEffect::Snap), 1u);
  EXPECT_EQ(rig.device.Count(SoundEffect::Complete), 1u);
  // Six parts land, yet the total is two voices: one snap and one complete.
  EXPECT_EQ(rig.device.voices.size(), 2u) << "nothing else plays";
}

}  // namespace

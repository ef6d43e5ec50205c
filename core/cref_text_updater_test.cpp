/*
 * Checks what ends up in a label when a value, a money value or a level number drives it. Each
 * updater test builds a Rig, wires the updater to a value, steps the scene one frame to get the
 * first text, then changes the value and reads the label again. The label starts as "unset", so
 * that text still being there shows that nothing was written.
 */
#include "core/cref_text_updater.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/cref_money_text_updater.h"
#include "core/cref_value.h"
#include "core/level_number_listener.h"
#include "engine/scene.h"
#include "engine/ui/label.h"

namespace Orvik::Cref::Helper {
namespace {

// Member order matters: object is created from scene and label from object, so scene must stay
// declared first.
struct Rig {
  engine::Scene scene;
  engine::SceneObject& object = scene.CreateObject("Text");
  engine::ui::Label& label = object.AddComponent<engine::ui::Label>("unset");
  engine::Handle<engine::ui::Label> Label() { return engine::Handle<engine::ui::Label>(&label); }
};

TEST(CrefTextUpdater, WritesTheValueTextOnTheFirstFrameAndOnEveryChange) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CrefBase>()> make;
    const char* onFirstFrame;
    std::function<void(CrefBase&)> change;
    const char* afterChange;
  };
  const Case cases[] = {
      {"BOOL", [] { return std::make_unique<CrefBOOL>("b", true); }, "True",
       [](CrefBase& v) { static_cast<CrefBOOL&>(v).SetValue(false); }, "False"},
      {"INT", [] { return std::make_unique<CrefINT>("i", 42); }, "42",
       [](CrefBase& v) { static_cast<CrefINT&>(v).SetValue(-7); }, "-7"},
      {"FLOAT", [] { return std::make_unique<CrefFLOAT>("f", 1.5f); }, "1.5",
       [](CrefBase& v) { static_cast<CrefFLOAT&>(v).SetValue(0.25f); }, "0.25"},
      {"Event", [] { return std::make_unique<CrefEvent>("tapped"); }, "unset",
       [](CrefBase& v) { static_cast<CrefEvent&>(v).InvokeEvent(); }, "Event: tapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto value = c.make();  // values outlive the scene, as in the game
    Rig rig;
    int heard = 0;
    CrefTextUpdater::Add(rig.object, value.get(), rig.Label()).OnValueChangeUEvent.Add([&heard] { ++heard; });
    rig.scene.Step(1);
    EXPECT_EQ(rig.label.GetText(), c.onFirstFrame);
    c.change(*value);
    EXPECT_EQ(rig.label.GetText(), c.afterChange);
    // An event has no value to show on the first frame, so its label stays "unset" and only
    // InvokeEvent is heard: 1 call. The other cases are heard on the first frame and again on the
    // change: 2 calls. The std::string makes this a comparison of text, not of pointers.
    EXPECT_EQ(heard, c.onFirstFrame == std::string("unset") ? 1 : 2) << "the wired calls run too";
  }
}

TEST(CrefMoneyTextUpdater, WritesMoneyText) {
  CrefULONG money("money", 999);
  Rig rig;
  CrefMoneyTextUpdater& updater = CrefMoneyTextUpdater::Add(rig.object, &money, rig.Label());
  rig.scene.Step(1);
  EXPECT_EQ(updater._moneyCref, &money);
  EXPECT_EQ(rig.label.GetText(), "999");
  // 999 is written in full, while 1500 is shortened to 1500 / 1000 = 1.5 with a "K".
  money.SetValue(1500);
  EXPECT_EQ(rig.label.GetText(), "1.5 K");
}

TEST(CrefMoneyTextUpdaterDeathTest, OnlyMoneyValuesAreBound) {
  Rig rig;
  CrefINT notMoney("money", 5);
  EXPECT_DEATH(CrefMoneyTextUpdater::Add(rig.object, &notMoney, rig.Label()), "money is a CrefULONG");
  // A null value must stop with the same message as a value of the wrong type.
  EXPECT_DEATH(CrefMoneyTextUpdater::Add(rig.object, nullptr, rig.Label()), "money is a CrefULONG");
}

TEST(CrefMoneyTextUpdater, AValueSetByHandThatIsNotMoneyLeavesTheLabel) {
  CrefINT notMoney("money", 5);
  Rig rig;
  // Setting the fields directly goes round the check in Add, so the updater has to cope with a
  // CrefINT itself, both on the first frame and on the change to 6.
  auto& updater = rig.object.AddComponent<CrefMoneyTextUpdater>();
  updater.cref = &notMoney;
  updater._text = rig.Label();
  rig.scene.Step(1);
  notMoney.SetValue(6);
  EXPECT_EQ(rig.label.GetText(), "unset");
}

TEST(LevelNumberListener, ShowsTheLevelCountedFromOne) {
  struct Case {
    std::int32_t level;
    const char* text;
  };
  // The last case is the largest int32: adding one must happen in a wider type, or 2147483648
  // could not be shown.
  const Case cases[] = {{0, "1"}, {4, "5"}, {2147483647, "2147483648"}};
  for (const Case& c : cases) {
    CrefINT level("gearPartLevel", c.level);
    Rig rig;
    auto& number = rig.object.AddComponent<Orvik::Helper::LevelNumberListener>();
    number.levelNumber = &level;
    number._text = rig.Label();
    number.UpdateText();
    EXPECT_EQ(rig.label.GetText(), c.text) << c.level;
  }
}

}  // namespace
}  // namespace Orvik::Cref::Helper

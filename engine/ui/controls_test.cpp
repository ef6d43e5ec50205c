#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_test_scene.h"

namespace engine::ui {
namespace {

TEST(DropDown, OpensOnClickAndChoosesTheClickedEntry) {
  UiTestScene s;
  // Box at 400..600 x 100..150; entries follow below it, 50 units each.
  SceneObject& o = s.Make("levels", NodeDef::Pinned({0.5f, 0}, {200, 50}, {0, 100}));
  o.GetComponent<Node>()->pivot = {0.5f, 0};
  auto& dd = o.AddComponent<DropDown>();
  dd.options = {"1", "2", "3"};
  std::vector<int> changes;
  dd.onValueChanged.Add([&](int v) { changes.push_back(v); });
  SceneObject& below = s.Make("below", NodeDef::Pinned({0.5f, 0}, {200, 50}, {0, 225}));
  auto& button = below.AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  s.scene.Step(1);

  s.Tap({500, 125});
  EXPECT_TRUE(dd.IsOpen());
  // The list covers the button: the third entry lies over it.
  EXPECT_TRUE(IsPointerOverInterface(s.scene, {10, 990}));  // an open list takes the whole screen
  s.Tap({500, 275});
  EXPECT_FALSE(dd.IsOpen());
  EXPECT_EQ(dd.value, 2);
  EXPECT_EQ(clicks, 0);
  // A press outside an open list only closes it.
  s.Tap({500, 125});
  s.Tap({20, 20});
  EXPECT_FALSE(dd.IsOpen());
  EXPECT_EQ(dd.value, 2);
  // Choosing the chosen entry again changes nothing.
  EXPECT_EQ(ClickByName(s.scene, "levels", 2), ClickResult::Clicked);
  EXPECT_EQ(ClickByName(s.scene, "levels", 0), ClickResult::Clicked);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  dd.SetValue(99);
  EXPECT_EQ(dd.value, 2);
}

TEST(Switch, AClickFlipsItAndReportsTheNewState) {
  UiTestScene s;
  SceneObject& o = s.Make("sound", NodeDef::Pinned({0.5f, 0.5f}, {120, 60}));
  auto& sw = o.AddComponent<Switch>(true);
  std::vector<bool> seen;
  sw.onValueChanged.Add([&](bool on) { seen.push_back(on); });
  s.scene.Step(1);
  s.Tap({500, 500});
  EXPECT_EQ(ClickByName(s.scene, "sound"), ClickResult::Clicked);
  sw.SetIsOn(true, false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(TextField, TypedTextReachesTheFieldBeingEditedUntilEnter) {
  UiTestScene s;
  SceneObject& o = s.Make("money", NodeDef::Pinned({0.5f, 0.5f}, {300, 60}));
  auto& field = o.AddComponent<TextField>();
  field.content = TextContent::Decimal;
  std::vector<std::string> ended;
  field.onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });
  s.scene.Step(1);

  s.root.QueueText("12");
  s.scene.Step(1);
  EXPECT_EQ(field.text, "");  // not editing yet
  s.Tap({500, 500});
  EXPECT_TRUE(field.IsEditing());
  s.root.QueueText("-1x2.5.0");
  s.root.QueueEditKey(keys::Backspace);
  s.root.QueueEditKey(keys::Enter);
  s.root.QueueText("9");
  s.scene.Step(1);
  EXPECT_EQ(field.text, "-12.5");  // x and the second point are refused, the 0 erased
  EXPECT_FALSE(field.IsEditing());
  EXPECT_EQ(ended, (std::vector<std::string>{"-12.5"}));
  // A press elsewhere ends an edit too.
  s.Tap({500, 500});
  s.Tap({10, 10});
  EXPECT_EQ(ended.size(), 2u);
}

TEST(TextField, InsertKeepsWholeCharactersWithinTheLimit) {
  TextField f;
  f.characterLimit = 4;
  f.Insert(
      "ab\xC3\xA9\xE2\x82\xAC"
      "cd");  // a b é € c d
  EXPECT_EQ(f.text, "ab\xC3\xA9\xE2\x82\xAC");
  f.Backspace();
  EXPECT_EQ(f.text, "ab\xC3\xA9");
  f.Insert("\x01\n\xC3");  // control characters and a broken sequence are dropped
  EXPECT_EQ(f.text, "ab\xC3\xA9");
  TextField n;
  n.content = TextContent::Integer;
  n.Insert("-4-2a");
  EXPECT_EQ(n.text, "-42");
}

}  // namespace
}  // namespace engine::ui

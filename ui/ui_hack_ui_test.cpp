/*
 * Tests the debug panel through its own controls: options and buttons are clicked by name, and the
 * outcome is read from the board, the balance, the saved files or the message line. PanelRig
 * serves the board and money tests with lone points, a player and an opened panel; the other tests
 * build the panel in a HUD rig or a bare scene. The panel starts hidden, so Tab has to be pressed
 * before its buttons take clicks.
 */
#include "ui/ui_hack_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/player_controller.h"
#include "board/test_board.h"
#include "core/cref_value.h"
#include "core/scene_index.h"
#include "economy/money_component.h"
#include "engine/input.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene_list.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/group.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/text_field.h"
#include "settings/start_over.h"
#include "ui/hack_ui_builder.h"
#include "ui/hud_test_rig.h"
#include "ui/ui_toggle.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::ClickByName;
using engine::ui::ClickResult;

// `count` points with no neighbours, so no spawned gear sorts into another.
std::string LoneBoard(int count) {
  std::vector<board_test::PointSpec> points;
  // Ids run from 0 in steps of 1, so a test can name a point by its index.
  for (int i = 0; i < count; ++i) points.push_back({i, {}, "normal", 10.0f * static_cast<float>(i), 0});
  return board_test::BoardJson(points);
}

// Opens the panel with Tab, as a developer would.
void PressTab(engine::Scene& scene) {
  // Press and release each get their own frame, so the panel sees the press and the next call
  // counts as a new one.
  scene.GetInput().QueueKey(engine::keys::Tab, true);
  scene.Step(1);
  scene.GetInput().QueueKey(engine::keys::Tab, false);
  scene.Step(1);
}

// A level's board with the player's balance, and the panel over it, open.
struct PanelRig {
  explicit PanelRig(int points) : board(LoneBoard(points)) {
    engine::Scene& scene = board.scene;
    {
      engine::Scene::BuildScope scope(scene);
      engine::SceneObject& player = scene.CreateObject("Player");
      auto& money = player.AddComponent<MoneyComponent>();
      // The balance is kept in two values, a whole number and an exact float, and the money tests
      // check both.
      money.money = &whole;
      money.money2 = &exact;
      auto& controller = player.AddComponent<PlayerController>();
      controller.moneyComponent = engine::Handle<MoneyComponent>(&money);
      // GetMoney finds the player through this static instance, so the rig has to set it.
      PlayerController::instance = engine::Handle<PlayerController>(&controller);
    }
    // The level count fills the panel's drop-downs; the empty second argument leaves out the
    // export action.
    levels = board.board.gearPartManager->LevelCount();
    hack = engine::Handle<UI_HackUI>(&BuildHackUI(scene, {levels, {}}));
    engine::ui::SetScreenSize(scene, hud_test::kScreen);
    PressTab(scene);
  }
  // The option is the index to choose in a drop-down; buttons use the default -1.
  ClickResult Click(std::string_view name, int option = -1) { return ClickByName(board.scene, name, option); }
  std::string Message() const { return hack->message->GetText(); }
  MoneyComponent& Money() const { return *PlayerController::instance->GetMoneyComp(); }

  // Before the board: the balance saves into them as the scene goes.
  Orvik::Cref::CrefULONG whole{"money", 0};
  Orvik::Cref::CrefFLOAT exact{"money2", 0};
  board_test::TestBoard board;
  std::int32_t levels = 0;
  engine::Handle<UI_HackUI> hack;
};

TEST(UI_HackUI, TabShowsAndHidesThePanel) {
  PanelRig r(1);
  ASSERT_TRUE(r.board.Ok());
  // The rig has already pressed Tab once, so the next press hides the panel.
  EXPECT_TRUE(r.hack->IsShown());
  PressTab(r.board.scene);
  EXPECT_FALSE(r.hack->IsShown());
  EXPECT_EQ(r.Click(UI_HackUI::kSpawnGear), ClickResult::Hidden);
}

TEST(UI_HackUI, SpawnGearPutsACompleteGearOfEachListedLevelOnTheNextFreePoint) {
  PanelRig r(12);
  ASSERT_TRUE(r.board.Ok());
  ASSERT_GT(r.levels, 1);
  // Each level needs a point of its own, so the 12 points must cover all levels; more than one
  // level is needed for the choice to matter.
  ASSERT_LE(r.levels, 12);
  EXPECT_EQ(r.hack->gearSpawnDropdown->options.size(), static_cast<std::size_t>(r.levels));
  EXPECT_EQ(r.hack->gearSpawnDropdown->options.front(), "1");  // the number the game shows
  for (int level = 0; level < r.levels; ++level) {
    ASSERT_EQ(r.Click(UI_HackUI::kGearLevel, level), ClickResult::Clicked);
    ASSERT_EQ(r.Click(UI_HackUI::kSpawnGear), ClickResult::Clicked);
  }
  r.board.Settle();
  // Point 0 is expected to hold the level 0 gear, point 1 the level 1 gear and so on, so the
  // spawns must fill the points in id order.
  for (int level = 0; level < r.levels; ++level) {
    const Gear* gear = r.board.P(level).GetCurrentGear();
    ASSERT_NE(gear, nullptr) << "level " << level;
    EXPECT_TRUE(gear->IsComplete()) << "level " << level;
    EXPECT_EQ(r.board.Levels(level), std::vector<int>(Gear::kMaxParts, level));
    EXPECT_EQ(gear->Object().Position(), r.board.P(level).Object().Position());
  }
}

TEST(UI_HackUI, SpawnIncompleteGearGivesTheChosenNumberOfPartsOfTheChosenLevel) {
  // The amount option is one less than the number of parts: option 0 gives one part of level 2,
  // option 5 gives six parts of level 1.
  const struct {
    int amountOption;
    int levelOption;
  } cases[] = {{0, 2}, {5, 1}};
  for (const auto& c : cases) {
    // A new rig for each case, since the first gear takes the only point.
    PanelRig r(1);
    ASSERT_TRUE(r.board.Ok());
    ASSERT_EQ(r.Click(UI_HackUI::kPartAmount, c.amountOption), ClickResult::Clicked);
    ASSERT_EQ(r.Click(UI_HackUI::kPartLevel, c.levelOption), ClickResult::Clicked);
    ASSERT_EQ(r.Click(UI_HackUI::kSpawnIncompleteGear), ClickResult::Clicked);
    r.board.Settle();
    EXPECT_EQ(r.board.Levels(0), std::vector<int>(static_cast<std::size_t>(c.amountOption + 1), c.levelOption))
        << "amount option " << c.amountOption;
  }
}

TEST(UI_HackUI, WithNoFreePointNeitherSpawnerMakesAGear) {
  PanelRig r(1);
  ASSERT_TRUE(r.board.Ok());
  // A gear with parts of levels 0 and 1 takes the only point.
  r.board.Stand(0, {0, 1});
  const std::size_t gears = r.board.LiveGears().size();
  for (std::string_view button : {UI_HackUI::kSpawnGear, UI_HackUI::kSpawnIncompleteGear}) {
    ASSERT_EQ(r.Click(button), ClickResult::Clicked);
    r.board.Settle();
    // Counting live gears also catches one that was spawned but never placed on a point.
    EXPECT_EQ(r.board.LiveGears().size(), gears) << button;
    EXPECT_EQ(r.board.Levels(0), (std::vector<int>{0, 1})) << button;
    EXPECT_EQ(r.Message(), "No free point") << button;
  }
}

// Every file under the folder with a hash of its bytes (short to print).
std::map<std::string, std::size_t> Files(const fs::path& folder) {
  std::map<std::string, std::size_t> out;
  for (const fs::directory_entry& f : fs::recursive_directory_iterator(folder)) {
    if (!f.is_regular_file()) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out[fs::relative(f.path(), folder).generic_string()] = std::hash<std::string>{}(bytes.str());
  }
  return out;
}

TEST(UI_HackUI, GetMoneyGivesOnlyAFiniteAmountOfZeroOrMoreReadInTheInvariantForm) {
  const struct {
    const char* typed;
    float gain;
  } given[] = {{"250", 250}, {"0", 0}, {"1e3", 1000}, {"0.5", 0.5f}};
  for (const auto& c : given) {
    PanelRig r(1);
    // Starting from 10 tells a gain added to the balance from one that replaces it: "1e3" must end
    // at 1010, and "0" must leave 10.
    ASSERT_TRUE(r.Money().GainMoney(10).Ok());
    r.hack->inputField->SetText(c.typed);
    ASSERT_EQ(r.Click(UI_HackUI::kGetMoney), ClickResult::Clicked);
    EXPECT_EQ(r.exact.Value(), 10 + c.gain) << c.typed;
    EXPECT_EQ(r.Message(), std::string("Gave ") + c.typed);
  }

  // The texts fail at different checks: "abc" has no number, "5x", "1,5" and "0x10" leave
  // characters over, "nan" and "inf" are not finite, "-1" is below 0, and "1e39" is beyond the
  // largest float, about 3.4e38.
  const char* refused[] = {"", "abc", "5x", "1,5", "-1", "nan", "inf", "1e39", " 5", "0x10"};
  for (const char* typed : refused) {
    PanelRig r(1);
    ASSERT_TRUE(r.Money().GainMoney(10).Ok());
    // The starting 10 is saved before the snapshot, so that its own delayed save can't look like a
    // change made by the refused text.
    r.Money().SavePending();
    const auto before = Files(engine::PersistentDataPath());
    // Comparing with an empty snapshot would prove little.
    ASSERT_FALSE(before.empty());
    r.hack->inputField->SetText(typed);
    ASSERT_EQ(r.Click(UI_HackUI::kGetMoney), ClickResult::Clicked);
    // Two save intervals give a wrongly changed balance time to reach the files.
    r.board.scene.StepSeconds(2 * MoneyComponent::kSaveInterval);
    EXPECT_EQ(r.exact.Value(), 10) << '"' << typed << '"';
    EXPECT_EQ(r.whole.Value(), 10u) << '"' << typed << '"';
    EXPECT_EQ(Files(engine::PersistentDataPath()), before) << '"' << typed << '"';
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the reason free.
    EXPECT_EQ(r.Message().rfind("No money given: ", 0), 0u) << '"' << typed << "\": " << r.Message();
  }
}

TEST(UI_HackUI, ResetGameAsksForTheSafeStartOver) {
  PanelRig r(1);
  // The request outlives a scene, so one left by an earlier test would make the check after the
  // click meaningless.
  ASSERT_FALSE(StartOverRequested());
  ASSERT_EQ(r.Click(UI_HackUI::kResetGame), ClickResult::Clicked);
  EXPECT_TRUE(StartOverRequested());
  // Carried out on an empty folder, which clears the request for the tests after this one.
  engine::ScratchFolder empty;
  ASSERT_TRUE(FinishStartOver(empty.Path()).Ok());
}

TEST(UI_HackUI, ToggleUIFadesTheDisplayOutAndBackIn) {
  hud_test::LoneHud lone;
  engine::Scene& scene = lone.scene;
  UI_HackUI& hack = BuildHackUI(scene, {3, {}});
  lone.rig.Start();
  PressTab(scene);
  const engine::ui::Group& display = *lone.rig.hud.toggle->group.Get();
  // The panel reaches the display through this instance, so it must be the one whose opacity is
  // measured.
  ASSERT_EQ(UIToggle::instance.Get(), lone.rig.hud.toggle.Get());
  const struct {
    bool uiStateAfter;
    float opacity;
  } steps[] = {{false, 0}, {true, 1}, {false, 0}};
  for (const auto& s : steps) {
    ASSERT_EQ(ClickByName(scene, UI_HackUI::kToggleUI), ClickResult::Clicked);
    // Twice the fade time lets the fade finish, so the opacity can be compared exactly with 0 or
    // 1.
    scene.StepSeconds(2 * UIToggle::kFadeSeconds);
    EXPECT_EQ(hack.uiState, s.uiStateAfter);
    EXPECT_EQ(display.GetOpacity(), s.opacity);
    // The display hidden, its buttons take no clicks; the panel still does.
    EXPECT_EQ(ClickByName(scene, kSellAllButton) == ClickResult::Clicked, s.uiStateAfter);
  }
}

TEST(UI_HackUI, ExportTellsTheFolderWrittenOrWhyNot) {
  const struct {
    engine::Result<std::string> outcome;
    const char* shown;
  } cases[] = {
      {std::string("/home/dev/Desktop/Ravelock/DataFiles"), "Data files in /home/dev/Desktop/Ravelock/DataFiles"},
      {engine::Fail("folder name \"..\" is not a safe file name"),
       "Export failed: folder name \"..\" is not a safe file name"}};
  for (const auto& c : cases) {
    // The scratch folder is declared before the scene, so it is still there while the scene is
    // torn down.
    engine::ScratchFolder data;
    engine::SetPersistentDataPath(data.Path().string());
    engine::Scene scene;
    int calls = 0;
    // This callback takes the place of the real export: it counts its calls and returns the row's
    // outcome, so only the panel's wording is tested.
    UI_HackUI& hack = BuildHackUI(scene, {3, [&] {
                                            ++calls;
                                            return c.outcome;
                                          }});
    engine::ui::SetScreenSize(scene, hud_test::kScreen);
    PressTab(scene);
    ASSERT_EQ(ClickByName(scene, UI_HackUI::kExportData), ClickResult::Clicked);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hack.message->GetText(), c.shown);
  }
}

TEST(UI_HackUI, SamplesAndAdTestLoadTheirScenes) {
  const struct {
    std::string_view button;
    int scene;
  } cases[] = {{UI_HackUI::kSamples, scene_index::kSamples}, {UI_HackUI::kAdTest, scene_index::kAdTest}};
  for (const auto& c : cases) {
    engine::ScratchFolder data;
    engine::SetPersistentDataPath(data.Path().string());
    engine::Scene scene;
    engine::SceneList& list = engine::SceneList::Of(scene);
    // Scenes are added in the order of kNames so that their places in the list match the
    // scene_index constants. Only the game scene gets a panel; the others stay empty.
    for (const char* name : scene_index::kNames) {
      // The name is captured by value because the builder runs after this loop has ended.
      list.Add(name, [name](engine::Scene& s) {
        if (std::string_view(name) == scene_index::kNames[scene_index::kGame]) (void)BuildHackUI(s, {3, {}});
      });
    }
    ASSERT_TRUE(list.Load(scene_index::kGame).Ok());
    engine::ui::SetScreenSize(scene, hud_test::kScreen);
    PressTab(scene);
    ASSERT_EQ(ClickByName(scene, c.button), ClickResult::Clicked);
    // The active scene is read a frame after the click, which gives the requested load time to
    // take effect.
    scene.Step(1);
    EXPECT_EQ(list.ActiveIndex(), c.scene) << c.button;
  }
}

}  // namespace

/*
 * Plays the samples scene without a window and checks what it shows, which files it writes and
 * what is left after leaving it. SamplesRun points the persistent data path at a scratch folder,
 * plants a player's saves there, takes a snapshot of them and then loads the samples through a
 * scene list. The tests drive the scene by queued input or clicks by name, stepping frames so that
 * each takes effect. The data path and LevelManager::instance are shared by the whole process, so
 * a later SamplesRun redirects them for an earlier one too.
 */
#include "samples/samples_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/scene_index.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene_list.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_size.h"
#include "samples/counter_level.h"
#include "samples/cref_tester.h"
#include "samples/sample_values.h"
#include "samples/samples_test_rig.h"
#include "ui/ad_unit_hider.h"
#include "ui/leaderboard_controller.h"
#include "ui/obstacle_mover.h"

namespace Orvik::Samples {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the comparison; a file that cannot be opened reads as an
// empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& f : fs::recursive_directory_iterator(root)) {
    // Keys are relative with forward slashes, so "Cref/rndVal.sav" can be compared directly with
    // the names in the saves table.
    if (f.is_regular_file()) out[fs::relative(f.path(), root).generic_string()] = Read(f.path());
  }
  return out;
}

// The program's scene list in small: a stand-in game at 1 and the samples at 2, over a data
// folder that already holds a player's saves.
struct SamplesRun {
  // Declared before the scene and so destroyed after it: the folder outlives the components that
  // may save into it.
  engine::ScratchFolder data;
  engine::Scene scene{3};
  Orvik::UI::Leaderboard::LeaderboardContent content;
  SamplesScene built;
  std::map<std::string, std::string> playerFiles;

  explicit SamplesRun(bool hideSceneAds) {
    // Must come first: whatever is built below finds its save folder through this path.
    engine::SetPersistentDataPath(data.Path().string());
    const std::map<std::string, std::string> saves = {{"OrvikCore.dat", "core"},
                                                      {"MainSaveLoad.dat", "board"},
                                                      {"Cref/playerMoney.sav", "money"},
                                                      {"Cref/playerInLevelScore.sav", "score"},
                                                      {"Cref/playerTotalScore.sav", "total"},
                                                      {"Cref/rndVal.sav", "rnd"}};
    for (const auto& [name, bytes] : saves) {
      fs::create_directories((data.Path() / name).parent_path());
      std::ofstream(data.Path() / name, std::ios::binary) << bytes;
    }
    // Taken before the samples load, so that a save changed while the scene is being built also
    // shows up as a difference.
    playerFiles = Files(data.Path());
    auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
    // EXPECT rather than ASSERT, because a constructor cannot use the ASSERT macros, which return
    // from the function.
    EXPECT_TRUE(resources.Ok());
    auto loaded = Orvik::UI::Leaderboard::LoadLeaderboardContent(*resources);
    EXPECT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    if (loaded) content = *loaded;

    engine::ui::SetScreenSize(scene, {1280, 720});
    auto& list = engine::SceneList::Of(scene);
    list.Add(scene_index::kNames[0], [](engine::Scene&) {});
    list.Add(scene_index::kNames[1], [](engine::Scene& s) { s.CreateObject("StandInGame"); });
    // The builder captures this and reads content when the scene loads, so content must be filled
    // before Load and the SamplesRun must stay at its address.
    list.Add(scene_index::kNames[2],
             [this, hideSceneAds](engine::Scene& s) { built = BuildSamplesScene(s, content, hideSceneAds); });
    EXPECT_TRUE(list.Load(scene_index::kSamples).Ok());
    scene.Step(1);
  }
  // Centred on the 1280 width and 20 units short of the 720 height; the press and the release take
  // one frame each.
  void Tap() { samples_test::Tap(scene, {640, 700}); }
  void Key(int key) { samples_test::PressKey(scene, key); }
  engine::Color Billboard() const {
    return scene.FindObject("AdBillboard")->GetComponent<engine::MeshRenderer>()->material.color;
  }
};

TEST(SamplesScene, PlaysThroughWithItsOwnValuesAndLeavesThePlayersFilesAlone) {
  SamplesRun run(false);
  // Stops here on null, since the checks below dereference the counter.
  ASSERT_NE(run.built.counter, nullptr);
  EXPECT_EQ(Orvik::Core::LevelManager::instance.Get(), run.built.counter);
  const float obstacleStart = run.scene.FindObject("Obstacle")->Position().x;

  run.Tap();
  run.Tap();
  run.Key('r');
  EXPECT_TRUE(run.built.leaderboard->Object().ActiveSelf()) << "R shows the board";
  // With the two taps before the board was shown this makes five, after which the level counts as
  // won and the counter is disabled.
  for (int i = 0; i < 3; ++i) run.Tap();
  EXPECT_FALSE(run.built.counter->Enabled());
  EXPECT_EQ(run.scene.FindObject("Status")->GetComponent<engine::ui::Label>()->text, "Level won");
  // The reveal banked the first two presses into the board's total.
  EXPECT_EQ(run.scene.FindObject("ScoreValue")->GetComponent<engine::ui::Label>()->text, "900");

  // The second RandomButton click comes between saving and loading, so the load runs after a
  // further draw. Each click gets a frame of its own.
  for (const char* button : {"RandomButton", "SaveButton", "RandomButton", "LoadButton"}) {
    EXPECT_EQ(engine::ui::ClickByName(run.scene, button), engine::ui::ClickResult::Clicked) << button;
    run.scene.Step(1);
  }
  run.scene.StepSeconds(6);
  EXPECT_NE(run.scene.FindObject("Obstacle")->Position().x, obstacleStart) << "the obstacle shuttles";
  const std::string shown = run.scene.FindObject("RndValue")->GetComponent<engine::ui::Label>()->text;
  // Compares the label with the value the tester holds now, so the check works whatever number was
  // drawn.
  EXPECT_EQ(shown, std::to_string(run.built.tester->rndVal->Value()));

  std::map<std::string, std::string> now = Files(run.data.Path());
  for (const auto& [name, bytes] : run.playerFiles) {
    // A save that was deleted also fails here: operator[] gives an empty string for it, and none
    // of the planted files is empty.
    EXPECT_EQ(now[name], bytes) << name << " is the player's";
    now.erase(name);
  }
  EXPECT_FALSE(now.empty()) << "the samples saved files of their own";
  // rfind with position 0 is a prefix test: "Cref/SampleRndVal.sav" gives 0, while a name such as
  // "Cref/other.sav" gives npos.
  for (const auto& [name, bytes] : now) EXPECT_EQ(name.rfind("Cref/Sample", 0), 0u) << name;
  EXPECT_EQ(now.count("Cref/SampleRndVal.sav"), 1u);

  EXPECT_EQ(engine::ui::ClickByName(run.scene, "BackButton"), engine::ui::ClickResult::Clicked);
  run.scene.Step(1);
  EXPECT_EQ(engine::SceneList::Of(run.scene).ActiveIndex(), scene_index::kGame);
  EXPECT_NE(run.scene.FindObject("StandInGame"), nullptr);
  EXPECT_EQ(run.scene.FindObject("CounterLevel"), nullptr);
  // Leaving the scene must also clear the global level manager, or the game scene would find the
  // samples' counter in it.
  EXPECT_FALSE(Orvik::Core::LevelManager::instance);
}

// Both runs are alive at once, so their billboard colours can be compared directly; only the flag
// passed to BuildSamplesScene differs.
TEST(SamplesScene, TheBillboardIsPaintedOverOnlyWithHideSceneAds) {
  SamplesRun shown(false);
  SamplesRun hidden(true);
  EXPECT_EQ(shown.built.adHider, nullptr);
  ASSERT_NE(hidden.built.adHider, nullptr);
  EXPECT_EQ(hidden.Billboard(), hidden.built.adHider->replacementImage);
  EXPECT_NE(shown.Billboard(), hidden.Billboard());
}

}  // namespace
}  // namespace Orvik::Samples

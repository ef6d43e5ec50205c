/*
 * Carries a run from its options to a playing scene, and from there to an exit code. LoadGame
 * gathers what the run needs into a GameStart before a scene exists; BuildGame then lends that
 * object to the scene, whose builders read it again whenever a scene is entered. At the end
 * PrepareQuit's count goes to EndRun. A start over goes through EndForStartOver instead and then
 * StartAfresh, which deletes the old game's files and runs LoadGame once more.
 */
#include "app/ravelock/game_start.h"

#include <cctype>
#include <cstdio>
#include <iterator>

#include "adtest/ad_test_scene.h"
#include "app/ravelock/engine_settings.h"
#include "app/ravelock/start_up_list.h"
#include "core/owed_saves.h"
#include "core/scene_index.h"
#include "engine/graphics/main_camera.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/persistent_data.h"
#include "engine/scene_list.h"
#include "game/game_scene.h"
#include "game/ravelock_level_manager.h"
#include "remote/remote_config.h"
#include "samples/samples_scene.h"
#include "services/ads_manager.h"
#include "services/plenara_settings.h"
#include "services/review.h"
#include "settings/start_over.h"
#include "ui/logo_scene_manager.h"
#include "ui/ui_save_notice.h"

namespace app {
namespace {

constexpr const char* kSdkSimResource = "sdk_sim.json";

engine::Result<sdk::SdkSimSettings> LoadSdkSim(const AppOptions& options, const engine::Resources& resources) {
  // A path given in the options wins over the content's file. Content without sdk_sim.json is no
  // error and gives the default settings, while a file that exists but does not load ends the
  // start.
  if (!options.sdkSim.empty()) return sdk::SdkSimSettings::LoadFile(options.sdkSim);
  auto path = resources.Locate(kSdkSimResource);
  if (!path) return sdk::SdkSimSettings{};
  return sdk::SdkSimSettings::LoadFile(path->string());
}

// A switch of game.json ("debugTools", "hideSceneAds"): off unless the content turns it on.
engine::Result<bool> SwitchInContent(const engine::Result<nlohmann::json>& game, const char* name) {
  // A game.json that did not load, one that is not an object and a missing key all count as off.
  // Only a key that is present with a value other than true or false is an error.
  if (!game || !game->is_object() || !game->contains(name)) return false;
  const auto& on = (*game)[name];
  if (!on.is_boolean()) return engine::Fail(std::string("game.json: \"") + name + "\" must be true or false");
  return on.get<bool>();
}

// The first scene by name; the debug tools' scenes only with them.
engine::Result<int> FirstScene(const std::string& name, bool debugTools) {
  // The position in kNames is the index handed to SceneList::Load, so the names and the
  // scene_index constants must keep the same order.
  for (int i = 0; i < static_cast<int>(std::size(scene_index::kNames)); ++i) {
    std::string lower = scene_index::kNames[i];
    // Only the table's name is lowered, so the option has to come in lower case: "logo" matches,
    // "Logo" does not. The unsigned char cast is needed because tolower is undefined for negative
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != name) continue;
    if ((i == scene_index::kSamples || i == scene_index::kAdTest) && !debugTools)
      return engine::Fail("--scene " + name + " needs the debug tools: add --debug");
    return i;
  }
  return engine::Fail("--scene: there is no scene \"" + name + "\" (logo, game, samples or adtest)");
}

void AddScenes(engine::Scene& scene, GameStart& start) {
  engine::SceneList& scenes = engine::SceneList::Of(scene);
  scenes.Add(scene_index::kNames[scene_index::kLogo], [](engine::Scene& s) { LogoSceneManager::Build(s); });
  // The builder holds a reference to start and runs on each entry to the scene, not just the
  // first, so start must stay in place with its content for as long as scenes can change.
  scenes.Add(scene_index::kNames[scene_index::kGame], [&start](engine::Scene& s) {
    GameSceneOptions options;
    options.debugTools = start.debugTools;
    // A start through the logo waits for the player's press; --scene game and the way back from
    // the debug scenes go straight to the board.
    options.tapToStart = engine::SceneList::Of(s).PreviousIndex() == scene_index::kLogo;
    BuildGameScene(s, *start.content, options);
  });
  scenes.Add(scene_index::kNames[scene_index::kSamples], [&start](engine::Scene& s) {
    Orvik::Samples::BuildSamplesScene(s, start.leaderboard, start.hideSceneAds);
  });
  scenes.Add(scene_index::kNames[scene_index::kAdTest], [](engine::Scene& s) { BuildAdTestScene(s); });
  // A gear lifted when the game goes is put back and the owed saves get their last try, as at a quit.
  scenes.OnLeave([](int from, int) {
    if (from == scene_index::kGame) RavelockLevelManager::PrepareActiveLevelForQuit();
  });
  // The in-scene ads draw through the camera of the scene on screen.
  scenes.OnEnter([&scene](int, int) { Quorvel::AdsManager::ChangeInSceneAdsCamera(engine::FindMainCamera(scene)); });
}

}  // namespace

engine::Result<GameStart> LoadGame(const AppOptions& options) {
  auto resources = engine::Resources::Find(options.contentDir);
  if (!resources) return engine::Fail(resources.ErrorMessage());
  auto dataFolder = engine::DataFolder::Open(options.dataDir);
  if (!dataFolder) return engine::Fail(dataFolder.ErrorMessage());
  // Set before the content and the settings are loaded, so a later step that asks for the
  // persistent path gets this run's folder.
  engine::SetPersistentDataPath(dataFolder->Text());
  auto content = GameContent::Load(*resources);
  if (!content) return engine::Fail(content.ErrorMessage());
  auto sdkSim = LoadSdkSim(options, *resources);
  if (!sdkSim) return engine::Fail(sdkSim.ErrorMessage());
  // The settings are loaded here only to be checked, and the value is dropped. A missing file is
  // accepted; a broken one stops the start with its error.
  if (resources->Exists(Quorvel::PlenaraSettings::kResourcePath)) {
    auto settings = Quorvel::PlenaraSettings::Find(*resources);
    if (!settings) return engine::Fail(settings.ErrorMessage());
  }
  const auto game = resources->LoadJson("game.json");
  auto debugTools = SwitchInContent(game, "debugTools");
  if (!debugTools) return engine::Fail(debugTools.ErrorMessage());
  auto hideSceneAds = SwitchInContent(game, "hideSceneAds");
  if (!hideSceneAds) return engine::Fail(hideSceneAds.ErrorMessage());
  const bool debug = options.debug || *debugTools;
  // Takes the merged flag, not just the option: with "debugTools": true in game.json, --scene
  // samples works without --debug.
  auto firstScene = FirstScene(options.scene, debug);
  if (!firstScene) return engine::Fail(firstScene.ErrorMessage());
  Orvik::UI::Leaderboard::LeaderboardContent leaderboard;
  if (debug) {
    auto loaded = Orvik::UI::Leaderboard::LoadLeaderboardContent(*resources);
    if (!loaded) return engine::Fail(loaded.ErrorMessage());
    leaderboard = std::move(*loaded);
  }
  // The values fill GameStart by position, so they must follow the order of its fields. debugTools
  // and hideSceneAds are both bool, and swapping them would still compile.
  return GameStart{std::move(*resources), std::move(*content), std::move(*sdkSim),    options, debug,
                   *hideSceneAds,         *firstScene,         std::move(leaderboard)};
}

engine::Status BuildGame(engine::Scene& scene, GameStart& start) {
  // The clock comes first, so the start-up steps and the first scene already run with the authored
  // time steps.
  if (auto s = ApplyEngineSettings(start.resources, scene.GetClock()); !s) return s;
  if (auto s = RunBeforeFirstScene(scene, start); !s) return s;
  // The scenes must be in the list before Load can pick one by its index.
  AddScenes(scene, start);
  if (auto s = engine::SceneList::Of(scene).Load(start.firstScene); !s) return s;
  RunAfterFirstScene(scene, start);
  UI_SaveNotice::Build(scene).Object().KeepAcrossScenes();
  return engine::Success();
}

std::size_t PrepareQuit() {
  Quorvel::Review::Quit();  // a worker waiting for the rating dialog ends with the run
  RavelockLevelManager::PrepareActiveLevelForQuit();
  Pellion::RemoteConfig::PrepareQuit();
  // Counted last, after the steps above have had their chance to write what was pending.
  return owed_saves::OwedCount();
}

int EndForStartOver() {
  BeginStartOver();
  // The count of owed saves is ignored, since that progress is being thrown away. The -1 cannot be
  // mistaken for an exit code, as EndRun and Refuse return 0, 1 or 2.
  PrepareQuit();
  return -1;
}

engine::Result<GameStart> StartAfresh(const AppOptions& options) {
  // The persistent path is still the one LoadGame set for the ended game, so the files are removed
  // from that folder before LoadGame opens it again.
  auto finished = FinishStartOver(engine::PersistentDataPath());
  if (!finished) return engine::Fail(finished.ErrorMessage());
  // Changes go into a copy, so the caller's options stay as given. The logo is set even if the run
  // was started with --scene game or samples.
  AppOptions fresh = options;
  fresh.scene = "logo";
  fresh.consent.clear();  // the answer stays in the preferences; it is not written again
  return LoadGame(fresh);
}

int EndRun(std::size_t owedSaves) {
  if (owedSaves == 0) return 0;
  std::fprintf(stderr, "ravelock: progress not saved: %zu save file(s) could not be written (%s)\n", owedSaves,
               owed_saves::OwedReason().c_str());
  return 1;
}

int Refuse(const std::string& message) {
  std::fprintf(stderr, "ravelock: %s\n", message.c_str());
  // The same code main returns for a usage error; 1 is kept for progress that could not be saved.
  return 2;
}

}  // namespace app

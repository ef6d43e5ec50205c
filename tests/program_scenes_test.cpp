// The program's own start-up in process: the scenes it runs through and what outlives a change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

#include "ads/ads_hand_controller.h"
#include "ads/orvik_ads_handler.h"
#include "analytics/analytic_manager.h"
#include "app/ravelock/autoplay_bot.h"
#include "app/ravelock/game_start.h"
#include "board/placement_point_manager.h"
#include "core/scene_index.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene_list.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/group.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/screen_size.h"
#include "remote/remote_config.h"
#include "sdk/sound_board.h"
#include "sdk/test_ad_view.h"
#include "settings/start_over.h"
#include "tests/support/remote_server_process.h"
#include "tests/support/run_program.h"
#include "ui/tap_to_start.h"
#include "ui/ui_hack_ui.h"
#include "ui/ui_toggle.h"

namespace {

// Plays the whole game inside the test process, frame by frame, and checks which scene is active
// and which objects, services and files outlast a scene change or a reset. A Program loads the
// game, builds a scene from it and steps it; the tests steer it with taps, queued keys or the
// autoplay bot, then read the scene, the static instance pointers and the data folder. A reset
// requested during a frame is carried out inside Frames, which replaces the scene, so pointers
// into it must be fetched again afterwards.
constexpr glm::vec2 kScreen{540, 960};

template <typename T>
std::vector<T*> All(const engine::Scene& scene) {
  std::vector<T*> out;
  scene.FindComponents(out);
  return out;
}

// The program's start-up and loop, as headless_run.cpp runs them, one frame at a time.
struct Program {
  // Declared first and so destroyed last: the folder outlives the scene and the loaded game.
  engine::ScratchFolder folder;
  app::AppOptions options;
  std::unique_ptr<app::GameStart> start;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<AutoplayBot> bot;

  // Overwrites four of the caller's options, the data folder among them. A failed load returns
  // early and leaves the scene null, because ASSERT_* cannot be used in a constructor; the tests
  // therefore check p.scene before their first frame.
  explicit Program(app::AppOptions o) : options(std::move(o)) {
    options.headless = true;
    options.dataDir = folder.Path().string();
    options.consent = "accept";
    options.contentDir = RAVELOCK_CONTENT_DIR;
    auto loaded = app::LoadGame(options);
    EXPECT_TRUE(loaded) << loaded.ErrorMessage();
    if (!loaded) return;
    start = std::make_unique<app::GameStart>(std::move(*loaded));
    Build();
  }
  ~Program() { Quit(); }
  // Runs at the first start and again after a reset. The bot follows options.autoplay, so a reset
  // brings it back even when the test has dropped it.
  void Build() {
    scene = std::make_unique<engine::Scene>(options.seed);
    auto built = app::BuildGame(*scene, *start);
    EXPECT_TRUE(built) << built.ErrorMessage();
    if (options.autoplay) bot = std::make_unique<AutoplayBot>(*scene, options.seed);
  }
  // The null check lets a test quit early and the destructor call this again without effect.
  // PrepareQuit runs while the scene still exists, and the bot goes before the scene it was built
  // on.
  void Quit() {
    if (!scene) return;
    app::PrepareQuit();
    bot.reset();
    scene.reset();
  }
  // One frame is 1/60 s, so 60 frames are a second of game time. A failed ASSERT in here ends
  // Frames but not the test that called it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (bot) bot->BeforeFrame();
      // Set before every frame because a reset can replace the scene between two frames, and the
      // new one needs its size too.
      engine::ui::SetScreenSize(*scene, kScreen);
      if (!bot) engine::ui::UpdatePointerOverInterface(*scene, pointer);
      scene->Frame(1.0f / 60);
      // Looked at once Frame has returned, so the scene is not destroyed while it is still being
      // stepped.
      if (StartOverRequested()) {
        ASSERT_EQ(app::EndForStartOver(), -1);
        bot.reset();
        scene.reset();
        auto fresh = app::StartAfresh(options);
        ASSERT_TRUE(fresh) << fresh.ErrorMessage();
        *start = std::move(*fresh);
        Build();
      }
    }
  }
  // Takes two frames, so that press and release fall in separate ones. The pointer stays at the
  // spot for later frames.
  void Tap(glm::vec2 at) {
    pointer = at;
    scene->GetInput().QueuePointerDown(at);
    Frames(1);
    scene->GetInput().QueuePointerUp(at);
    Frames(1);
  }
  int Active() const { return engine::SceneList::Of(*scene).ActiveIndex(); }
  glm::vec2 pointer{0, 0};
};

TEST(ProgramScenes, TheLogoHandsOverToTheBoardWhichWaitsForThePress) {
  Program p({});
  ASSERT_TRUE(p.scene);
  EXPECT_EQ(p.Active(), scene_index::kLogo);
  // 179 frames are 2.98 s and the two after them make 3.02 s, which pins the hand-over to about
  // three seconds.
  p.Frames(179);
  EXPECT_EQ(p.Active(), scene_index::kLogo);
  p.Frames(2);
  EXPECT_EQ(p.Active(), scene_index::kGame);
  EXPECT_EQ(p.scene->FindObject("Logo Gear"), nullptr);
  p.Frames(30);
  ASSERT_TRUE(TapToStart::Waiting(*p.scene));
  ASSERT_NE(UIToggle::instance.Get(), nullptr);
  // The whole display waits, hidden: the money strip and the cards with the rest.
  auto opacity = [&p](const char* layer) {
    // A missing layer or group gives -1, which matches neither the expected 0 nor 1, so a renamed
    // layer cannot pass as hidden.
    const engine::SceneObject* o = p.scene->FindObject(layer);
    const engine::ui::Group* g = o ? o->GetComponent<engine::ui::Group>() : nullptr;
    return g ? g->GetOpacity() : -1.0f;
  };
  for (const char* layer : {"HUD", "MoneyStrip", "UpgradePanel"}) EXPECT_FLOAT_EQ(opacity(layer), 0) << layer;
  EXPECT_FALSE(UIToggle::instance->group->interactable);
  p.Tap(kScreen * 0.5f);
  p.Frames(30);
  EXPECT_FALSE(TapToStart::Waiting(*p.scene));
  for (const char* layer : {"HUD", "MoneyStrip", "UpgradePanel"}) EXPECT_FLOAT_EQ(opacity(layer), 1) << layer;

  // Without the debug tools there is no panel and no ads hand: Tab does nothing.
  p.scene->GetInput().QueueKey(engine::keys::Tab, true);
  p.Frames(1);
  p.scene->GetInput().QueueKey(engine::keys::Tab, false);
  p.Frames(5);
  EXPECT_EQ(p.scene->FindComponent<UI_HackUI>(), nullptr);
  EXPECT_EQ(p.scene->FindComponent<OrvikAds::AdsHandController>(), nullptr);
}

TEST(ProgramScenes, LeavingTheGameAndComingBackKeepsOneOfEachServiceAndRebuildsTheBoard) {
  app::AppOptions options;
  options.scene = "game";
  options.debug = true;
  Program p(options);
  ASSERT_TRUE(p.scene);
  p.Frames(120);
  EXPECT_FALSE(TapToStart::Waiting(*p.scene)) << "a start straight in the game has no overlay";
  // Kept as plain addresses to compare after each change: an equal address shows the same object,
  // and the counts of one below show that the rebuilt scene added no second copy.
  OrvikAds::OrvikAdsHandler* ads = OrvikAds::OrvikAdsHandler::Instance.Get();
  Pellion::RemoteConfig* remote = Pellion::RemoteConfig::instance;
  Pellion::AnalyticManager* analytics = Pellion::AnalyticManager::instance;
  sdk::SoundBoard* sound = sdk::SoundBoard::instance.Get();
  ASSERT_TRUE(ads && remote && analytics && sound);
  const std::size_t points = PlacementPointManager::instance->GetPlacementPoints().size();

  // The second round leaves from a board that was itself rebuilt, so the services must last
  // through repeated changes.
  for (int away : {scene_index::kAdTest, scene_index::kSamples}) {
    SCOPED_TRACE(away);
    ASSERT_TRUE(engine::SceneList::Of(*p.scene).Load(away));
    p.Frames(5);
    EXPECT_EQ(p.Active(), away);
    EXPECT_EQ(PlacementPointManager::instance.Get(), nullptr) << "the board went with its scene";
    ASSERT_TRUE(engine::SceneList::Of(*p.scene).Load(scene_index::kGame));
    p.Frames(60);
    EXPECT_EQ(p.Active(), scene_index::kGame);
    EXPECT_FALSE(TapToStart::Waiting(*p.scene)) << "coming back is not a start";
    EXPECT_EQ(OrvikAds::OrvikAdsHandler::Instance.Get(), ads);
    EXPECT_EQ(Pellion::RemoteConfig::instance, remote);
    EXPECT_EQ(Pellion::AnalyticManager::instance, analytics);
    EXPECT_EQ(sdk::SoundBoard::instance.Get(), sound);
    EXPECT_EQ(All<OrvikAds::OrvikAdsHandler>(*p.scene).size(), 1u);
    EXPECT_EQ(All<Pellion::RemoteConfig>(*p.scene).size(), 1u);
    EXPECT_EQ(All<Pellion::AnalyticManager>(*p.scene).size(), 1u);
    EXPECT_EQ(All<sdk::SoundBoard>(*p.scene).size(), 1u);
    ASSERT_NE(PlacementPointManager::instance.Get(), nullptr);
    EXPECT_EQ(PlacementPointManager::instance->GetPlacementPoints().size(), points);
    EXPECT_NE(ads->adUI, nullptr) << "the handler opens the new scene's pop-ups";
  }
}

// What the data folder holds: each file's path and bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
  // Keys are relative to the folder, which the Cref/ prefix checks rely on. Directories are
  // skipped, so an empty one left behind does not show.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (e.is_regular_file())
      out[std::filesystem::relative(e.path(), folder).string()] = test_support::ReadText(e.path());
  }
  return out;
}

TEST(ProgramScenes, TheDebugPanelsResetRemovesOnlyTheGamesFilesAndTheNextStartIsFresh) {
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("ravelock-reset-" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  test_support::RemoteServerProcess server({"--root", std::string(RAVELOCK_CONTENT_DIR) + "/remote"},
                                           work / "server.log");
  ASSERT_FALSE(server.Url().empty()) << server.Output();
  app::AppOptions options;
  options.debug = true;
  options.autoplay = true;
  options.remoteConfigUrl = server.Url();
  Program p(options);
  ASSERT_TRUE(p.scene);
  const std::filesystem::path data = p.folder.Path();
  std::ofstream(data / "notes.txt") << "not the game's";
  // 7200 frames, two minutes of play, so that the saves hold opened areas that a fresh game would
  // lack.
  p.Frames(120 * 60);
  ASSERT_EQ(p.Active(), scene_index::kGame);
  ASSERT_NE(p.bot, nullptr);
  ASSERT_FALSE(p.bot->Summary().areasOpened.empty()) << p.bot->SummaryLine();
  const auto before = Files(data);
  for (const char* made :
       {"OrvikCore.dat", "MainSaveLoad.dat", "UnlockerSaveLoad.dat", "Remote.dat", "preferences.json"})
    ASSERT_TRUE(before.count(made)) << made;
  ASSERT_GT(std::count_if(before.begin(), before.end(), [](const auto& f) { return f.first.starts_with("Cref/"); }), 0);

  // The player's way: once no ad covers the game, Tab opens the panel, then its button.
  p.bot.reset();
  // Gives an open ad up to 3600 frames, one minute, to go away, and stops as soon as none is left.
  for (int i = 0; i < 60 * 60 && p.scene->FindComponent<sdk::TestAdView>(); ++i) p.Frames(1);
  p.scene->GetInput().QueueKey(engine::keys::Tab, true);
  p.Frames(1);
  p.scene->GetInput().QueueKey(engine::keys::Tab, false);
  p.Frames(20);
  ASSERT_EQ(engine::ui::ClickByName(*p.scene, UI_HackUI::kResetGame), engine::ui::ClickResult::Clicked);
  p.Frames(2);
  EXPECT_EQ(p.Active(), scene_index::kLogo) << "a fresh game starts at the logo";
  const auto after = Files(data);
  for (const char* gone : {"OrvikCore.dat", "MainSaveLoad.dat", "UnlockerSaveLoad.dat", "Remote.dat"})
    EXPECT_FALSE(after.count(gone)) << gone << " came back";
  EXPECT_EQ(after.at("preferences.json"), before.at("preferences.json"));
  EXPECT_EQ(after.at("notes.txt"), "not the game's");
  for (const auto& [path, bytes] : after) EXPECT_FALSE(path.starts_with("Cref/")) << path;

  // The fresh game plays from nothing, and nothing old comes back at its quit.
  p.Frames(5 * 60);
  ASSERT_EQ(p.Active(), scene_index::kGame);
  ASSERT_NE(PlacementPointManager::instance.Get(), nullptr);
  p.Quit();
  const auto quit = Files(data);
  for (const char* file : {"MainSaveLoad.dat", "UnlockerSaveLoad.dat"}) {
    // A file missing after the quit has not come back either, so only files present both times are
    // compared.
    if (quit.count(file) && before.count(file)) {
      EXPECT_NE(quit.at(file), before.at(file)) << file << " is the old one";
    }
  }
  std::filesystem::remove_all(work);
}

}  // namespace

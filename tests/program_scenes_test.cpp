// The program's own start-up in process: the scenes it runs through and what outlives a change.
#include <gtest/gtest.h>

#include <vector>

#include "ads/orvik_ads_handler.h"
#include "analytics/analytic_manager.h"
#include "app/ravelock/game_start.h"
#include "board/placement_point_manager.h"
#include "core/scene_index.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene_list.h"
#include "engine/ui/group.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/screen_size.h"
#include "remote/remote_config.h"
#include "sdk/sound_board.h"
#include "ui/tap_to_start.h"
#include "ui/ui_toggle.h"

namespace {

constexpr glm::vec2 kScreen{540, 960};

template <typename T>
std::vector<T*> All(const engine::Scene& scene) {
  std::vector<T*> out;
  scene.FindComponents(out);
  return out;
}

struct Program {
  engine::ScratchFolder folder;
  std::unique_ptr<app::GameStart> start;
  std::unique_ptr<engine::Scene> scene;

  explicit Program(app::AppOptions options) {
    options.headless = true;
    options.dataDir = folder.Path().string();
    options.consent = "accept";
    options.contentDir = RAVELOCK_CONTENT_DIR;
    auto loaded = app::LoadGame(options);
    EXPECT_TRUE(loaded) << loaded.ErrorMessage();
    if (!loaded) return;
    start = std::make_unique<app::GameStart>(std::move(*loaded));
    scene = std::make_unique<engine::Scene>(options.seed);
    auto built = app::BuildGame(*scene, *start);
    EXPECT_TRUE(built) << built.ErrorMessage();
  }
  ~Program() {
    if (scene) app::PrepareQuit();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::ui::SetScreenSize(*scene, kScreen);
      engine::ui::UpdatePointerOverInterface(*scene, pointer);
      scene->Frame(1.0f / 60);
    }
  }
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
  p.Frames(179);
  EXPECT_EQ(p.Active(), scene_index::kLogo);
  p.Frames(2);
  EXPECT_EQ(p.Active(), scene_index::kGame);
  EXPECT_EQ(p.scene->FindObject("Logo Gear"), nullptr);
  p.Frames(30);
  ASSERT_TRUE(TapToStart::Waiting(*p.scene));
  ASSERT_NE(UIToggle::instance.Get(), nullptr);
  EXPECT_FALSE(UIToggle::instance->group->interactable) << "the display waits, hidden";
  p.Tap(kScreen * 0.5f);
  p.Frames(30);
  EXPECT_FALSE(TapToStart::Waiting(*p.scene));
  EXPECT_FLOAT_EQ(UIToggle::instance->group->GetOpacity(), 1);
}

TEST(ProgramScenes, LeavingTheGameAndComingBackKeepsOneOfEachServiceAndRebuildsTheBoard) {
  app::AppOptions options;
  options.scene = "game";
  options.debug = true;
  Program p(options);
  ASSERT_TRUE(p.scene);
  p.Frames(120);
  EXPECT_FALSE(TapToStart::Waiting(*p.scene)) << "a start straight in the game has no overlay";
  OrvikAds::OrvikAdsHandler* ads = OrvikAds::OrvikAdsHandler::Instance.Get();
  Pellion::RemoteConfig* remote = Pellion::RemoteConfig::instance;
  Pellion::AnalyticManager* analytics = Pellion::AnalyticManager::instance;
  sdk::SoundBoard* sound = sdk::SoundBoard::instance.Get();
  ASSERT_TRUE(ads && remote && analytics && sound);
  const std::size_t points = PlacementPointManager::instance->GetPlacementPoints().size();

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

}  // namespace

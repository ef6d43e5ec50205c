/*
 * Builds the game scene in code: camera, manager, ads, sound and settings, then the debug tools
 * and the start screen if the options ask for them. GameContent supplies the data, and the manager
 * and ads handler are given raw pointers into it, so it must outlive them. The ads handler and the
 * sound board are made once and kept across scenes; the rest is built again on each call.
 */
#include "game/game_scene.h"

#include "ads/is_interval.h"
#include "ads/no_connection_panel.h"
#include "ads/orvik_ads_handler.h"
#include "board/board_assets.h"
#include "core/game_manager.h"
#include "core/owed_save_retry.h"
#include "core/virtual_camera_controller.h"
#include "game/remote_data_assets.h"
#include "remote/json_file_maker.h"
#include "sdk/sound_board.h"
#include "settings/settings_manager.h"
#include "settings/settings_panel.h"
#include "ui/ad_ui_builder.h"
#include "ui/hack_ui_builder.h"
#include "ui/tap_to_start.h"
#include "ui/ui_ad_ui.h"
#include "ui/ui_toggle.h"

void BuildGameScene(engine::Scene& scene, GameContent& content, const GameSceneOptions& options) {
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 12, -9});
  // The direction (0, -12, 9) runs from the camera's position to the world origin. By glm's
  // default quatLookAt points local -Z along it, and the half turn about Y makes that local +Z.
  cameraObject.SetRotation(glm::quatLookAt(glm::normalize(glm::vec3(0, -12, 9)), glm::vec3(0, 1, 0)) *
                           glm::quat(glm::vec3(0, glm::pi<float>(), 0)));
  cameraObject.AddComponent<engine::Camera>();
  cameraObject.AddComponent<VirtualCameraController>();

  engine::SceneObject& managerObject = scene.CreateObject("GameManager");
  // Added before the manager, which is given a handle to it below.
  auto& loader = managerObject.AddComponent<Orvik::Cref::Helper::CrefLoader>();
  loader.crefs = content.loadAtStart;
  auto& game = managerObject.AddComponent<Orvik::Core::GameManager>();
  game.Levels = content.levels;
  game.RandomLevels = content.randomLevels;
  game._crefBrain = content.brain.get();
  game._PostGameAwakeEvent = content.postStartEvent;
  game.currentLevelIndex = content.currentLevelIndex;
  game.rndLevelIndex = content.rndLevelIndex;
  game._loader = engine::Handle<Orvik::Cref::Helper::CrefLoader>(&loader);
  game.templates = &content.templates;
  managerObject.AddComponent<OwedSaveRetry>();

  // A handler kept from an earlier scene is found here and used again, so a second one is not
  // made.
  OrvikAds::OrvikAdsHandler* ads = OrvikAds::OrvikAdsHandler::Instance.Get();
  if (!ads) {
    engine::SceneObject& adsObject = scene.CreateObject("OrvikAdsHandler");
    adsObject.KeepAcrossScenes();
    ads = &adsObject.AddComponent<OrvikAds::OrvikAdsHandler>();
  }
  // Set on each build, for a kept handler too, because its panel and ad interface are built anew
  // in this scene.
  ads->IntervalData = content.interstitialInterval.get();
  ads->NoConnectionPanel = OrvikAds::BuildNoConnectionPanel(scene).Self();
  ads->adUI = &BuildAdUI(scene, content.offers, content.board);

  // The sound board first: the settings set its volume as they start.
  if (!sdk::SoundBoard::instance) {
    engine::SceneObject& soundObject = scene.CreateObject("SoundBoard");
    soundObject.KeepAcrossScenes();
    soundObject.AddComponent<sdk::SoundBoard>();
  }
  scene.CreateObject("Settings").AddComponent<SettingsManager>();
  SettingsPanel::Build(scene);

  if (options.debugTools) {
    auto& exporter = scene.CreateObject("JsonFileMaker").AddComponent<Pellion::JsonFileMaker>();
    exporter.dataAssets = RemoteDataAssets(content);
    HackUIOptions panel;
    panel.partLevels = content.board->LevelCount();
    // Captures a handle and not the reference, so an export asked for after the exporter is
    // destroyed returns an error and does not touch a dead object.
    panel.exportData = [maker = engine::Handle<Pellion::JsonFileMaker>(&exporter)]() -> engine::Result<std::string> {
      Pellion::JsonFileMaker* m = maker.Get();
      if (!m) return engine::Fail("the exporter is gone");
      auto written = m->SaveData();
      if (!written) return engine::Fail(written.ErrorMessage());
      return written->string();
    };
    BuildHackUI(scene, panel);
  }

  if (options.tapToStart) {
    TapToStart& tap = TapToStart::Build(scene);
    // UIToggle is looked up at the click and not now, so it may be created after this function
    // returns; if there is none by then, the click opens nothing.
    tap.OnClick.Connect(&tap, [] {
      if (UIToggle* hud = UIToggle::instance.Get()) hud->OpenUI();
    });
  }
}

/*
 * Starts the services, the ad SDKs and the remote configuration around the first scene. The step
 * before the scene sets resources, keys, consent, launchers and reachability from the run's
 * options, and creates the ad SDKs last. The step after it starts the services and the remote
 * loader, then the consent dialog. Only a consent answer that cannot be written stops the
 * start-up; bad values in game.json are logged and passed over.
 */
#include "app/ravelock/start_up_list.h"

#include "engine/log.h"
#include "engine/platform/environment.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/reachability.h"
#include "game/remote_table_check.h"
#include "remote/pellion_loader.h"
#include "sdk/ad_sdks.h"
#include "sdk/store_review_sdk.h"
#include "services/consent_dialog.h"
#include "services/consent_record.h"
#include "services/cp_button.h"
#include "services/event_tracker.h"
#include "services/keys.h"
#include "services/main_thread_dispatcher.h"
#include "services/plenara.h"
#include "services/plenara_settings.h"
#include "services/skip_offset_workaround.h"
#include "services/stepped_review_sleep.h"

namespace app {
namespace {

// The remote tables' settings: the address from the command line, the environment or game.json,
// applying from the command line or game.json. A setting of the wrong type is said and not used.
Pellion::RemoteConfigSettings RemoteSettings(const GameStart& start) {
  Pellion::RemoteConfigSettings settings;
  std::string contentAddress;
  bool contentApplies = false;
  // A game.json that does not load or is not an object leaves the address empty and applying off,
  // and the start-up goes on.
  if (auto game = start.resources.LoadJson("game.json"); game && game->is_object()) {
    if (auto it = game->find("remoteConfigAddress"); it != game->end()) {
      if (it->is_string())
        contentAddress = it->get<std::string>();
      else
        engine::LogWarning("game.json: \"remoteConfigAddress\" must be a text; ignored");
    }
    if (auto it = game->find("applyRemoteTables"); it != game->end()) {
      if (it->is_boolean())
        contentApplies = it->get<bool>();
      else
        engine::LogWarning("game.json: \"applyRemoteTables\" must be true or false; ignored");
    }
  }
  settings.address = Pellion::ChooseRemoteConfigAddress(
      start.options.remoteConfigUrl, engine::ProcessEnvironment()("RAVELOCK_REMOTE_CONFIG_URL"), contentAddress);
  // Either source can switch applying on and neither can switch it off: with the option given,
  // false in game.json changes nothing.
  settings.applyRemoteTables = start.options.applyRemoteTables || contentApplies;
  settings.offline = start.options.offline;
  // The content is dereferenced here, so it must be loaded before the step after the first scene
  // runs.
  settings.check = RemoteTableCheckFor(*start.content);
  return settings;
}

// game.json's "applicationIdentifier": this game's store id, which cross-promotion leaves out.
std::string ApplicationIdentifier(const GameStart& start) {
  auto game = start.resources.LoadJson("game.json");
  // A missing file or key gives an empty id without a word; only a value of the wrong type is
  // logged.
  if (!game || !game->is_object() || !game->contains("applicationIdentifier")) return {};
  const auto& id = (*game)["applicationIdentifier"];
  if (id.is_string()) return id.get<std::string>();
  engine::LogWarning("game.json: \"applicationIdentifier\" must be a text; ignored");
  return {};
}

// Runs without a player at the screen (headless, the bot) open no browser: the address is logged.
engine::ProgramLauncher UrlLauncher(const AppOptions& options) {
  if (!options.headless && !options.autoplay) return {};
  return [](const std::vector<std::string>& argv) {
    // The address is the second argument, after the program; the size check covers a call without
    // one. Success is returned so that the caller goes on as if the page had opened.
    engine::LogInfo("url opener: recorded launch of ", argv.size() > 1 ? argv[1] : std::string("(nothing)"));
    return engine::Success();
  };
}

}  // namespace

engine::Status RunBeforeFirstScene(engine::Scene& scene, GameStart& start) {
  Quorvel::SkipOffsetWorkaround::SetOffset();
  Pellion::PellionLoader::AfterAssembliesLoaded();
  Quorvel::PlenaraSettings::UseResources(&start.resources);
  Quorvel::MainThreadDispatcher::Create(scene);
  // A headless run replays exactly from its seed: the review flow's waits follow its frames.
  if (start.options.headless) {
    engine::SceneObject& sleep = scene.CreateObject("SteppedReviewSleep");
    // The game scene is built after this, so the object must be kept across scenes to still be
    // there when the review flow waits.
    sleep.KeepAcrossScenes();
    sleep.AddComponent<Quorvel::SteppedReviewSleep>();
  }
  Quorvel::Keys::Load(start.resources, engine::ProcessEnvironment());
  // No option leaves an earlier record untouched; "accept" writes true and any other text writes
  // false.
  if (!start.options.consent.empty()) {
    if (auto written = Quorvel::ConsentRecord::WriteNow(start.options.consent == "accept"); !written)
      return engine::Fail("consent answer not written: " + written.ErrorMessage());
  }
  sdk::AdSdkOptions sdkOptions;
  sdkOptions.seed = start.options.seed;
  sdkOptions.dataFolder = engine::PersistentDataPath();
  sdkOptions.autoEndAds = start.options.headless;
  sdkOptions.offline = start.options.offline;
  // Store reviews and cross-promotion share one launcher, so both follow the same rule about
  // opening pages.
  const engine::ProgramLauncher launcher = UrlLauncher(start.options);
  sdk::StoreReviewSdk::SetLauncher(launcher);
  Quorvel::CPButton::SetLauncher(launcher);
  Quorvel::CPButton::SetApplicationIdentifier(ApplicationIdentifier(start));
  Quorvel::CPButton::defaultSeed = start.options.seed;
  // The game's own reachability check (the no-connection panel) reports the same.
  engine::SetInternetReachability(start.options.offline ? engine::NetworkReachability::NotReachable
                                                        : engine::NetworkReachability::Reachable);
  // By now the consent answer, launchers and reachability are set, so whatever the SDKs start
  // finds them settled.
  sdk::CreateAdSdks(scene, start.sdkSim, sdkOptions);
  return engine::Success();
}

void RunAfterFirstScene(engine::Scene& scene, GameStart& start) {
  Quorvel::Plenara::AfterSceneLoad();
  Quorvel::EventTracker::AfterSceneLoad();
  Pellion::PellionLoader::AfterSceneLoad(scene, RemoteSettings(start));
  Quorvel::ConsentDialog::Create(scene).AfterSceneLoad();
}

}  // namespace app

#include "app/ravelock/game_start.h"

#include <cstdio>

#include "app/ravelock/engine_settings.h"
#include "app/ravelock/start_up_list.h"
#include "core/owed_saves.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/persistent_data.h"
#include "game/game_scene.h"
#include "game/ravelock_level_manager.h"
#include "remote/remote_config.h"
#include "services/plenara_settings.h"
#include "services/review.h"
#include "ui/ui_save_notice.h"

namespace app {
namespace {

constexpr const char* kSdkSimResource = "sdk_sim.json";

engine::Result<sdk::SdkSimSettings> LoadSdkSim(const AppOptions& options, const engine::Resources& resources) {
  if (!options.sdkSim.empty()) return sdk::SdkSimSettings::LoadFile(options.sdkSim);
  auto path = resources.Locate(kSdkSimResource);
  if (!path) return sdk::SdkSimSettings{};
  return sdk::SdkSimSettings::LoadFile(path->string());
}

}  // namespace

engine::Result<GameStart> LoadGame(const AppOptions& options) {
  auto resources = engine::Resources::Find(options.contentDir);
  if (!resources) return engine::Fail(resources.ErrorMessage());
  auto dataFolder = engine::DataFolder::Open(options.dataDir);
  if (!dataFolder) return engine::Fail(dataFolder.ErrorMessage());
  engine::SetPersistentDataPath(dataFolder->Text());
  auto content = GameContent::Load(*resources);
  if (!content) return engine::Fail(content.ErrorMessage());
  auto sdkSim = LoadSdkSim(options, *resources);
  if (!sdkSim) return engine::Fail(sdkSim.ErrorMessage());
  if (resources->Exists(Quorvel::PlenaraSettings::kResourcePath)) {
    auto settings = Quorvel::PlenaraSettings::Find(*resources);
    if (!settings) return engine::Fail(settings.ErrorMessage());
  }
  return GameStart{std::move(*resources), std::move(*content), std::move(*sdkSim), options};
}

engine::Status BuildGame(engine::Scene& scene, GameStart& start) {
  if (auto s = ApplyEngineSettings(start.resources, scene.GetClock()); !s) return s;
  if (auto s = RunBeforeFirstScene(scene, start); !s) return s;
  BuildGameScene(scene, *start.content);
  RunAfterFirstScene(scene, start);
  UI_SaveNotice::Build(scene);
  return engine::Success();
}

std::size_t PrepareQuit() {
  Quorvel::Review::Quit();  // a worker waiting for the rating dialog ends with the run
  RavelockLevelManager::PrepareActiveLevelForQuit();
  Pellion::RemoteConfig::PrepareQuit();
  return owed_saves::OwedCount();
}

int EndRun(std::size_t owedSaves) {
  if (owedSaves == 0) return 0;
  std::fprintf(stderr, "ravelock: progress not saved: %zu save file(s) could not be written (%s)\n", owedSaves,
               owed_saves::OwedReason().c_str());
  return 1;
}

int Refuse(const std::string& message) {
  std::fprintf(stderr, "ravelock: %s\n", message.c_str());
  return 2;
}

}  // namespace app

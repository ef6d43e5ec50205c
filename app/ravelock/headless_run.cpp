#include <cmath>
#include <cstdio>

#include "app/ravelock/engine_settings.h"
#include "app/ravelock/game_run.h"
#include "core/game_content.h"
#include "core/game_scene.h"
#include "engine/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/scene.h"

namespace app {

int RunHeadless(const AppOptions& options) {
  auto resources = engine::Resources::Find(options.contentDir);
  if (!resources) {
    std::fprintf(stderr, "ravelock: %s\n", resources.ErrorMessage().c_str());
    return 2;
  }
  auto dataFolder = engine::DataFolder::Open(options.dataDir);
  if (!dataFolder) {
    std::fprintf(stderr, "ravelock: %s\n", dataFolder.ErrorMessage().c_str());
    return 2;
  }
  engine::SetPersistentDataPath(dataFolder->Text());
  auto content = GameContent::Load(*resources);
  if (!content) {
    std::fprintf(stderr, "ravelock: %s\n", content.ErrorMessage().c_str());
    return 2;
  }
  engine::Scene scene(options.seed);
  if (auto s = ApplyEngineSettings(*resources, scene.GetClock()); !s) {
    std::fprintf(stderr, "ravelock: %s\n", s.ErrorMessage().c_str());
    return 2;
  }
  BuildGameScene(scene, **content);
  // Headless time is virtual: frames of the target length run as fast as the machine allows.
  const float frame = scene.GetClock().TargetFrameSeconds();
  int frames = options.frames >= 0 ? options.frames : 600;
  if (options.seconds >= 0) frames = static_cast<int>(std::ceil(options.seconds / frame - 1e-6));
  scene.Step(frames, frame);
  engine::LogInfo("ran ", frames, " frames (", scene.GetClock().time, " s of game time)");
  return 0;
}

}  // namespace app

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/ravelock/autoplay_bot.h"
#include "app/ravelock/engine_settings.h"
#include "app/ravelock/game_run.h"
#include "engine/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/scene.h"
#include "engine/ui/screen_size.h"
#include "game/game_content.h"
#include "game/game_scene.h"
#include "game/ravelock_level_manager.h"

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
  // Screen conversions (the bot's taps, the interface) use the window's default size.
  constexpr glm::vec2 kScreen{540, 960};
  engine::ui::SetScreenSize(scene, kScreen);
  std::unique_ptr<AutoplayBot> bot;
  if (options.autoplay) bot = std::make_unique<AutoplayBot>(scene, options.seed);
  // Headless time is virtual: frames of the target length run as fast as the machine allows.
  const float frame = scene.GetClock().TargetFrameSeconds();
  int frames = options.frames >= 0 ? options.frames : 600;
  if (options.seconds >= 0) frames = static_cast<int>(std::ceil(options.seconds / frame - 1e-6));
  for (int i = 0; i < frames; ++i) {
    if (bot) bot->BeforeFrame();
    scene.Frame(frame);
    // The level and its interface are made during a frame: lay them out for this screen too, or
    // the interface covers board points that the camera shows elsewhere.
    engine::ui::SetScreenSize(scene, kScreen);
  }
  // The run ends as a quit does: a lifted gear goes back and pending saves are written.
  RavelockLevelManager::PrepareActiveLevelForQuit();
  engine::LogInfo("ran ", frames, " frames (", scene.GetClock().time, " s of game time)");
  if (bot) std::printf("%s\n", bot->SummaryLine().c_str());
  return 0;
}

}  // namespace app

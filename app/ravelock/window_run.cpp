// The game in a window: the same start-up as a headless run, then frames on real time until the
// window closes (or --frames, with an optional --screenshot of the last one).
#include <cstdio>
#include <memory>

#include "app/ravelock/autoplay_bot.h"
#include "app/ravelock/engine_settings.h"
#include "app/ravelock/game_run.h"
#include "engine/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/render/window_loop.h"
#include "engine/scene.h"
#include "game/game_content.h"
#include "game/game_scene.h"
#include "game/ravelock_level_manager.h"

namespace app {
namespace {

constexpr int kScreenshotFrames = 2;  // --screenshot without --frames

int Refuse(const std::string& message) {
  std::fprintf(stderr, "ravelock: %s\n", message.c_str());
  return 2;
}

}  // namespace

int RunWindowed(const AppOptions& options) {
  // Asked first, before anything is loaded or written, so a run without a display changes nothing.
  if (engine::Status display = engine::Window::CheckDisplay(); !display) {
    return Refuse(display.ErrorMessage() + "; run `ravelock --headless`, or start it with `xvfb-run -a ravelock`");
  }
  auto resources = engine::Resources::Find(options.contentDir);
  if (!resources) return Refuse(resources.ErrorMessage());
  auto dataFolder = engine::DataFolder::Open(options.dataDir);
  if (!dataFolder) return Refuse(dataFolder.ErrorMessage());
  engine::SetPersistentDataPath(dataFolder->Text());
  auto content = GameContent::Load(*resources);
  if (!content) return Refuse(content.ErrorMessage());

  auto window = engine::Window::Open(engine::WindowDef{});
  if (!window) return Refuse(window.ErrorMessage());
  auto renderer = engine::Renderer::Create(**window, {resources->Root()});
  if (!renderer) return Refuse(renderer.ErrorMessage());

  engine::Scene scene(options.seed);
  if (auto s = ApplyEngineSettings(*resources, scene.GetClock()); !s) return Refuse(s.ErrorMessage());
  BuildGameScene(scene, **content);

  engine::WindowLoopOptions loop;
  loop.frames = options.frames;
  loop.screenshot = options.screenshot;
  if (!loop.screenshot.empty() && loop.frames < 0) loop.frames = kScreenshotFrames;
  loop.capFrameRate = loop.screenshot.empty();
  std::unique_ptr<AutoplayBot> bot;
  if (options.autoplay) {
    bot = std::make_unique<AutoplayBot>(scene, options.seed);
    loop.beforeFrame = [&bot] { bot->BeforeFrame(); };
  }
  engine::WindowLoop frames(**window, **renderer, scene);
  const engine::Status ran = frames.Run(loop);
  // Closing the window quits: a lifted gear goes back and pending saves are written first.
  RavelockLevelManager::PrepareActiveLevelForQuit();
  if (!ran) return Refuse(ran.ErrorMessage());
  if (!loop.screenshot.empty())
    engine::LogInfo("wrote ", loop.screenshot.string(), " after ", frames.FramesRun(), " frames");
  if (bot) std::printf("%s\n", bot->SummaryLine().c_str());
  return 0;
}

}  // namespace app

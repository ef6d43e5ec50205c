// The game in a window: the same start-up as a headless run, then frames on real time until the
// window closes (or --frames, with an optional --screenshot of the last one). "Start over" ends
// the frames of one game and builds a fresh one in the same window.
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/ravelock/autoplay_bot.h"
#include "app/ravelock/game_run.h"
#include "app/ravelock/game_start.h"
#include "app/ravelock/layout_spots.h"
#include "app/ravelock/sound_output.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "core/game_manager.h"
#include "core/scene_index.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/render/window_loop.h"
#include "engine/scene.h"
#include "engine/scene_list.h"
#include "engine/window_control.h"
#include "settings/game_settings.h"
#include "settings/settings_manager.h"
#include "settings/start_over.h"

namespace app {
namespace {

constexpr int kScreenshotFrames = 2;  // --screenshot without --frames

// At debug level, once the board shows: where each of its points shows in the window, in window
// points (what a script driving the window with a pointer needs).
class PointSpots {
 public:
  explicit PointSpots(const engine::Window& window) : window_(window) {}
  void AfterFrame() {
    if (logged_ || engine::GetLogLevel() < engine::LogLevel::Debug) return;
    const engine::Camera* cam = Orvik::Core::GameManager::Cam.Get();
    const PlacementPointManager* board = PlacementPointManager::instance.Get();
    if (!cam || !board || board->GetPlacementPoints().empty()) return;
    const glm::vec2 ppp = window_.PixelsPerPoint();
    for (const auto& h : board->GetPlacementPoints()) {
      const PlacementPoint* p = h.Get();
      if (!p) continue;
      const glm::vec2 at = glm::vec2(cam->WorldToScreenPoint(p->Object().Position())) / ppp;
      engine::LogDebug("board: point ", p->ID(), " shows at ", static_cast<int>(std::lround(at.x)), ",",
                       static_cast<int>(std::lround(at.y)));
    }
    logged_ = true;
  }

 private:
  const engine::Window& window_;
  bool logged_ = false;
};

// The window opens where it was, at the size it had, full screen if it was.
engine::WindowDef RememberedWindow() {
  const GameSettings saved = GameSettings::Load(GameSettings::OpenPreferences());
  engine::WindowDef def;
  if (saved.window.Known()) {
    def.width = saved.window.width;
    def.height = saved.window.height;
    def.position = {saved.window.x, saved.window.y};
    def.placed = true;
  }
  def.fullScreen = saved.fullScreen;
  return def;
}

void RememberPlacement(const engine::Window& window) {
  SettingsManager* settings = SettingsManager::instance.Get();
  if (!settings) return;
  const glm::ivec4 p = window.Placement();
  settings->RememberWindow({p.x, p.y, p.z, p.w});
}

// One game in the window; the exit code, or -1 when the player chose to start over.
int RunOneGame(const AppOptions& options, GameStart& start, engine::Window& window, engine::Renderer& renderer) {
  engine::Scene scene(options.seed);
  if (auto built = BuildGame(scene, start); !built) return Refuse(built.ErrorMessage());
  // Each game scene has its settings; the window follows their full-screen switch.
  auto followSettings = [&window] {
    if (SettingsManager* settings = SettingsManager::instance.Get())
      settings->fullScreenChanged.Connect(settings, [&window](bool on) { window.SetFullScreen(on); });
  };
  followSettings();
  engine::SceneList::Of(scene).OnEnter([followSettings](int, int to) {
    if (to == scene_index::kGame) followSettings();
  });
  // The debug panel's size changer; full screen goes through the settings, so they remember it.
  engine::WindowControl::Of(scene).Install({[&window](glm::ivec2 size, bool fullScreen) {
                                              window.SetSize(size);
                                              if (SettingsManager* s = SettingsManager::instance.Get())
                                                s->SetFullScreen(fullScreen);
                                              window.SetFullScreen(fullScreen);
                                            },
                                            [&window] { return window.DisplaySize(); }});
  engine::WindowLoopOptions loop;
  loop.frames = options.frames;
  loop.screenshot = options.screenshot;
  if (!loop.screenshot.empty() && loop.frames < 0) loop.frames = kScreenshotFrames;
  loop.capFrameRate = loop.screenshot.empty();
  loop.endAfterFrame = [] { return StartOverRequested(); };
  std::unique_ptr<AutoplayBot> bot;
  if (options.autoplay) bot = std::make_unique<AutoplayBot>(scene, options.seed);
  PointSpots spots(window);
  // The layout is logged as the last frame starts, so it is what the frame before drew; the
  // screenshot shows that frame's layout too, a frame later, and nothing moves between them.
  LayoutSpots layout(scene, loop.frames > 0 ? loop.frames : 30);
  // The hook runs before each frame, so the spots come from the frame before.
  loop.beforeFrame = [&bot, &spots, &layout] {
    spots.AfterFrame();
    layout.BeforeFrame();
    if (bot) bot->BeforeFrame();
  };
  engine::WindowLoop frames(window, renderer, scene);
  const engine::Status ran = frames.Run(loop);
  RememberPlacement(window);
  if (StartOverRequested()) return EndForStartOver();
  // Closing the window quits.
  const std::size_t owed = PrepareQuit();
  if (!ran) return Refuse(ran.ErrorMessage());
  if (!loop.screenshot.empty())
    engine::LogInfo("wrote ", loop.screenshot.string(), " after ", frames.FramesRun(), " frames");
  if (bot) std::printf("%s\n", bot->SummaryLine().c_str());
  std::fflush(stdout);
  return EndRun(owed);
}

}  // namespace

int RunWindowed(const AppOptions& options) {
  // Asked first, before anything is loaded or written, so a run without a display changes nothing.
  if (engine::Status display = engine::Window::CheckDisplay(); !display) {
    return Refuse(display.ErrorMessage() + "; run `ravelock --headless`, or start it with `xvfb-run -a ravelock`");
  }
  auto start = LoadGame(options);
  if (!start) return Refuse(start.ErrorMessage());

  engine::WindowDef windowDef = RememberedWindow();
  if (options.windowWidth > 0) {
    // An asked-for size wins over the remembered one.
    windowDef.width = options.windowWidth;
    windowDef.height = options.windowHeight;
    windowDef.fullScreen = false;
  }
  auto window = engine::Window::Open(windowDef);
  if (!window) return Refuse(window.ErrorMessage());
  auto renderer = engine::Renderer::Create(**window, {start->resources.Root()});
  if (!renderer) return Refuse(renderer.ErrorMessage());
  const std::unique_ptr<SoundOutput> sound = SoundOutput::Start(options.noSound);

  for (;;) {
    if (const int code = RunOneGame(options, *start, **window, **renderer); code >= 0) return code;
    auto fresh = StartAfresh(options);
    if (!fresh) return Refuse(fresh.ErrorMessage());
    *start = std::move(*fresh);
  }
}

}  // namespace app

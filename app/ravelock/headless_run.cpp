#include <cmath>
#include <cstdio>
#include <memory>

#include "app/ravelock/autoplay_bot.h"
#include "app/ravelock/game_run.h"
#include "app/ravelock/game_start.h"
#include "app/ravelock/minute_rows.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/screen_size.h"
#include "settings/start_over.h"

namespace app {

namespace {

// One game; the exit code, or -1 when the player chose to start over.
int RunOneGame(const AppOptions& options, GameStart& start) {
  engine::Scene scene(options.seed);
  if (auto built = BuildGame(scene, start); !built) return Refuse(built.ErrorMessage());
  // Screen conversions (the bot's taps, the interface) use the window's default size.
  constexpr glm::vec2 kScreen{540, 960};
  engine::ui::SetScreenSize(scene, kScreen);
  MinuteRows rows;
  if (!options.minuteRows.empty()) {
    if (auto opened = rows.Open(options.minuteRows); !opened) return Refuse(opened.ErrorMessage());
  }
  std::unique_ptr<AutoplayBot> bot;
  if (options.autoplay) bot = std::make_unique<AutoplayBot>(scene, options.seed);
  // Headless time is virtual: frames of the target length run as fast as the machine allows.
  const float frame = scene.GetClock().TargetFrameSeconds();
  int frames = options.frames >= 0 ? options.frames : 600;
  if (options.seconds >= 0) frames = static_cast<int>(std::ceil(options.seconds / frame - 1e-6));
  // --seconds counts game time: an ad on screen stops it, and its frames come on top (up to a
  // bound, should the game stand still for good).
  const bool gameSeconds = options.seconds >= 0;
  const long long limit = gameSeconds ? 20ll * frames : frames;
  int played = 0;
  long long ran = 0;
  double nextRowAt = 60;
  while (played < frames && ran < limit) {
    if (bot) bot->BeforeFrame();
    scene.Frame(frame);
    ++ran;
    if (!gameSeconds || scene.GetClock().deltaTime > 0) ++played;
    // The level and its interface are made during a frame: lay them out for this screen too, or
    // the interface covers board points that the camera shows elsewhere.
    engine::ui::SetScreenSize(scene, kScreen);
    // A row once each game minute is complete; frames do not land on whole seconds.
    if (!options.minuteRows.empty() && scene.GetClock().time + 1e-6 >= nextRowAt) {
      if (auto written = rows.Write(scene, bot && bot->Summary().lost); !written) return Refuse(written.ErrorMessage());
      nextRowAt += 60;
    }
    if (StartOverRequested()) return EndForStartOver();
  }
  if (auto closed = rows.Close(); !closed) return Refuse(closed.ErrorMessage());
  const std::size_t owed = PrepareQuit();
  engine::LogInfo("ran ", ran, " frames (", scene.GetClock().time, " s of game time)");
  if (bot) std::printf("%s\n", bot->SummaryLine().c_str());
  std::fflush(stdout);
  return EndRun(owed);
}

}  // namespace

int RunHeadless(const AppOptions& options) {
  auto start = LoadGame(options);
  if (!start) return Refuse(start.ErrorMessage());
  for (;;) {
    if (const int code = RunOneGame(options, *start); code >= 0) return code;
    if (auto fresh = StartAfresh(options); !fresh)
      return Refuse(fresh.ErrorMessage());
    else
      *start = std::move(*fresh);
  }
}

}  // namespace app

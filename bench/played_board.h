#pragma once
// The whole game on a board the autoplay bot has played for ten minutes (seed 1), for the
// frame benchmarks. The played data folder is made once and kept (RAVELOCK_BENCH_PLAYED, default
// /tmp/ravelock-bench-played-<seed>), so a run under callgrind only loads it; each game starts on
// a fresh copy so the benchmark's own saves never change the next run's board.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ravelock/autoplay_bot.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/scene.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/screen_size.h"
#include "game/game_content.h"
#include "game/game_scene.h"
#include "game/ravelock_level_manager.h"

namespace bench {

namespace fs = std::filesystem;

inline constexpr glm::vec2 kPlayedScreen{540, 960};
inline constexpr float kPlayedFrame = 1.0f / 60;

class PlayedGame {
 public:
  /// Starts the game on a copy of `folder` (empty: a fresh folder).
  explicit PlayedGame(const fs::path& folder, std::uint64_t seed = 1) : scene(seed) {
    engine::SetLogLevel(engine::LogLevel::Warning);
    data_ = fs::temp_directory_path() / ("ravelock-bench-run-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    if (!folder.empty()) fs::copy(folder, data_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    engine::SetPersistentDataPath(data_.string());
    auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
    if (!resources) std::abort();
    auto loaded = GameContent::Load(*resources);
    if (!loaded) std::abort();
    content = std::move(*loaded);
    BuildGameScene(scene, *content);
    engine::ui::SetScreenSize(scene, kPlayedScreen);
    for (int i = 0; i < 120; ++i) IdleFrame();  // the level builds on the first frame; let it settle
  }
  ~PlayedGame() {
    bot.reset();
    RavelockLevelManager::PrepareActiveLevelForQuit();
  }
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;

  /// A frame as the window runs it with the pointer resting where it is.
  void IdleFrame() {
    engine::ui::UpdatePointerOverInterface(scene, {0, 0});
    scene.Frame(kPlayedFrame);
    engine::ui::SetScreenSize(scene, kPlayedScreen);
  }
  /// A frame with the bot's pointer input (the bot queues its events and the pointer hit).
  void BotFrame() {
    if (!bot) bot = std::make_unique<AutoplayBot>(scene, 1);
    bot->BeforeFrame();
    scene.Frame(kPlayedFrame);
    engine::ui::SetScreenSize(scene, kPlayedScreen);
  }

  std::unique_ptr<GameContent> content;  // outlives the scene
  engine::Scene scene;
  std::unique_ptr<AutoplayBot> bot;

 private:
  fs::path data_;
};

/// The data folder of a board the bot played for `seconds` game seconds, made on first use.
inline fs::path PlayedFolder(std::uint64_t seed = 1, int seconds = 600) {
  const char* env = std::getenv("RAVELOCK_BENCH_PLAYED");
  const fs::path folder =
      env && *env ? fs::path(env) : fs::temp_directory_path() / ("ravelock-bench-played-" + std::to_string(seed));
  if (fs::exists(folder / "MainSaveLoad.dat")) return folder;
  {
    PlayedGame game({}, seed);
    for (int i = 0; i < static_cast<int>(seconds / kPlayedFrame); ++i) game.BotFrame();
    game.bot.reset();
    RavelockLevelManager::PrepareActiveLevelForQuit();
    fs::create_directories(folder);
    fs::copy(engine::PersistentDataPath(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  return folder;
}

}  // namespace bench

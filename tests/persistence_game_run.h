#pragma once
// One start of the whole game on a data folder, as the program runs it: the content, the game
// scene and its level, played through the real input path (pointer events, then frames). A
// second GameRun on the same folder, after the first has gone, is the game started again.
// Header-only, for the persistence tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/drag_handler.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/main_save_load.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "board/player_controller.h"
#include "board/raycast_controller.h"
#include "board/test_board.h"
#include "core/cref_brain.h"
#include "core/cref_value.h"
#include "core/game_manager.h"
#include "core/save_file.h"
#include "engine/camera.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/scene.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/screen_size.h"
#include "game/game_content.h"
#include "game/game_scene.h"
#include "game/ravelock_level_manager.h"
#include "parts/gear_progress_handler.h"
#include "parts/gear_table.h"

namespace persistence_test {

namespace fs = std::filesystem;
using Levels = std::vector<int>;
/// Point id -> the part levels of its gear; points without a gear are left out.
using BoardLevels = std::map<int, Levels>;

inline constexpr float kFrame = 1.0f / 60;
inline constexpr glm::vec2 kScreen{540, 960};
inline const std::vector<int> kTablePoints{100, 101, 102};

/// The records of a board save, by point id (the first record of an id): full flag and levels.
inline std::map<int, std::pair<bool, Levels>> Records(const MainSaveLoad& save) {
  std::map<int, std::pair<bool, Levels>> out;
  if (!save.PlacementReferences) return out;
  for (const PlacementReferences& r : *save.PlacementReferences) {
    if (!out.contains(r.ID)) out[r.ID] = {r.isFull, Levels(r.gearParts.begin(), r.gearParts.end())};
  }
  return out;
}

/// The board save in `folder`, decoded without touching the file (a bad one is not moved aside).
inline std::optional<MainSaveLoad> ReadBoardSave(const fs::path& folder) {
  auto bytes = engine::ReadFileBytes(folder / "MainSaveLoad.dat", 16u << 20);
  if (!bytes) return std::nullopt;
  auto decoded = nrbf::Decode<MainSaveLoad>(*bytes);
  if (!decoded) return std::nullopt;
  return std::move(decoded).Value();
}

/// Whether a run on a fresh folder begins with the tutorial or as a player who has done it.
enum class TutorialAtStart { Done, AsSaved };

class GameRun {
 public:
  /// With openAreas every locked area is opened at the start (and saved open), so the whole board
  /// takes gears. With TutorialAtStart::Done the tutorial is stored as done before the level is
  /// made (these runs are about the board, which then fills from the start); AsSaved leaves the
  /// folder's flag as it is (a fresh folder starts the tutorial).
  explicit GameRun(const fs::path& data, std::uint64_t seed = 1, bool openAreas = true,
                   TutorialAtStart tutorial = TutorialAtStart::Done)
      : scene(seed) {
    ::setenv("RAVELOCK_CONTENT", RAVELOCK_CONTENT_DIR, 1);
    engine::SetPersistentDataPath(data.string());
    auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
    if (!resources) {
      ADD_FAILURE() << resources.ErrorMessage();
      return;
    }
    auto loaded = GameContent::Load(*resources);
    if (!loaded) {
      ADD_FAILURE() << loaded.ErrorMessage();
      return;
    }
    content = std::move(*loaded);
    BuildGameScene(scene, *content);
    if (tutorial == TutorialAtStart::Done) StoreTutorialDone();
    engine::ui::SetScreenSize(scene, kScreen);
    Frames(1);  // the level is built and initialised on the first frame
    if (openAreas) board_test::TestBoard::OpenEveryArea();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Stores the tutorial as done, as its end does; the level reads the flag when it is made.
  static void StoreTutorialDone() {
    const Orvik::Core::GameManager* game = Orvik::Core::GameManager::instance.Get();
    auto* flag = game && game->_crefBrain ? game->_crefBrain->Find<Orvik::Cref::CrefBOOL>("tutorial") : nullptr;
    ASSERT_NE(flag, nullptr) << "crefs.json holds no \"tutorial\"";
    flag->SetValue(false);
    flag->SaveValue();
  }

  bool Ok() const { return Level() != nullptr; }
  RavelockLevelManager* Level() const {
    return dynamic_cast<RavelockLevelManager*>(Orvik::Core::GameManager::activeLevel.Get());
  }
  PlacementPointManager& Board() const { return *Level()->placementPointManager.Get(); }
  GearTable& Table() const { return *Level()->gearTable.Get(); }
  GearProgressHandler& Progress() const { return *Level()->gearProgressHandler.Get(); }
  GearManager& Gears() const { return *Level()->gearManager.Get(); }
  PlacementPointSaveHandler& Save() const { return *Board().GetPlacementPointSaveHandler(); }
  DragHandler& Drag() const { return *Level()->playerController->dragHandler.Get(); }

  PlacementPoint* P(int id) const {
    for (const auto& h : Board().GetPlacementPoints()) {
      if (PlacementPoint* p = h.Get(); p && p->ID() == id) return p;
    }
    return nullptr;
  }
  /// The gears standing on the points (the main point aside).
  BoardLevels Gears(PlacementPointType only) const {
    BoardLevels out;
    for (const auto& h : Board().GetPlacementPoints()) {
      const PlacementPoint* p = h.Get();
      if (!p || p->GetPointType() != only) continue;
      if (const Gear* g = LiveGear(p->currentGear)) {
        const std::vector<std::int32_t> levels = g->PartLevels();
        out[p->ID()] = Levels(levels.begin(), levels.end());
      }
    }
    return out;
  }
  BoardLevels BoardGears() const { return Gears(PlacementPointType::normal); }
  BoardLevels TableGears() const { return Gears(PlacementPointType::table); }
  /// The board as the save would hold it now: every collected point's full flag and levels.
  std::map<int, std::pair<bool, Levels>> LiveRecords() const {
    std::map<int, std::pair<bool, Levels>> out;
    for (const auto& h : Save().placementPoints) {
      const PlacementPoint* p = h.Get();
      if (!p || p->GetPointType() == PlacementPointType::main) continue;
      const std::vector<std::int32_t> levels = p->GetGearPartsOnThis();
      out[p->ID()] = {p->IsFull(), Levels(levels.begin(), levels.end())};
    }
    return out;
  }

  /// The save on disk for the same points as LiveRecords (the main point's record aside).
  std::map<int, std::pair<bool, Levels>> SavedRecords(const fs::path& folder) const {
    std::map<int, std::pair<bool, Levels>> out;
    const std::optional<MainSaveLoad> saved = ReadBoardSave(folder);
    if (!saved) return out;
    const auto live = LiveRecords();
    for (const auto& [id, record] : Records(*saved)) {
      if (live.contains(id)) out[id] = record;
    }
    return out;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::ui::UpdatePointerOverInterface(scene, pointer_);
      scene.Step(1, kFrame);
      // The level's interface is made during a frame: lay it out for this screen too, as the
      // program does.
      engine::ui::SetScreenSize(scene, kScreen);
      if (afterFrame) afterFrame();
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  glm::vec2 ScreenAt(glm::vec3 world) const {
    const engine::Camera* cam = Orvik::Core::GameManager::Cam.Get();
    return glm::vec2(cam->WorldToScreenPoint(world));
  }
  glm::vec2 Screen(int id) const { return ScreenAt(P(id)->Object().Position()); }
  void Down(glm::vec2 at) {
    pointer_ = at;
    scene.GetInput().QueuePointerDown(at);
    Frames(1);
  }
  void MoveTo(glm::vec2 at, int frames = 10) {
    pointer_ = at;
    scene.GetInput().QueuePointerMove(at);
    Frames(frames);
  }
  void Up() {
    scene.GetInput().QueuePointerUp(pointer_);
    Frames(1);
  }
  /// Presses on the point's gear and holds past the hold time.
  void Lift(int id) {
    Down(Screen(id));
    Frames(12);
  }
  /// The player's drag of the gear on one point onto another, as a finger does it.
  void DragGear(int from, int to) {
    Lift(from);
    MoveTo(Screen(to) + glm::vec2(0, DragHandler::kRaisePixels));
    Up();
  }
  /// The sell-all button: the complete gears go, with their stars, and the whole board is saved.
  std::vector<Gear*> SellAll() {
    std::vector<Gear*> sold = Gears().SellAllCompleted();
    for (Gear* g : sold) g->SellMovement();
    Save().SaveEverythingInHere();
    return sold;
  }

  /// Called after every frame (checks that watch the whole run).
  std::function<void()> afterFrame;
  std::unique_ptr<GameContent> content;  // outlives the scene: the scene's values live in it
  engine::Scene scene;

 private:
  glm::vec2 pointer_{0, 0};
};

}  // namespace persistence_test

namespace persistence_test {

/// What the HUD's star will do: fly for a second, then count one on the progress bar.
inline engine::Routine StarFlight() {
  co_await engine::WaitSeconds{1.0f};
  if (GearProgressHandler* progress = GearProgressHandler::instance.Get()) progress->IncreaseProgress(1);
}

/// While it lives, every sold gear's star is counted in `stars` and reaches the bar: through the
/// HUD's own star when the level has one, else after a second's flight.
class StarsReachTheBar {
 public:
  explicit StarsReachTheBar(engine::Scene& scene) {
    GearManager* gears = GearManager::instance.Get();
    if (!gears) {
      ADD_FAILURE() << "no gear manager: the run has no board to sell from";
      return;
    }
    const bool hudFlies = gears->sendStarToProgress.HasListeners();
    counted_ = gears->sendStarToProgress.ConnectScoped([this, &scene, hudFlies](glm::vec3) {
      ++stars;
      if (!hudFlies) scene.StartAsync(StarFlight());
    });
  }
  int stars = 0;

 private:
  engine::ScopedSubscription counted_;
};

}  // namespace persistence_test

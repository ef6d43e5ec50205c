#pragma once
// A board for tests: the game's gear and part content with a board of the test's own, built,
// initialised and ready to step. Header-only so only tests include it.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_assets.h"
#include "board/board_builder.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point.h"
#include "board/thrash_bin.h"
#include "economy/unlocker_handler.h"
#include "economy/unlocker_placement_point.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "parts/gear_part.h"

namespace board_test {

struct PointSpec {
  int id;
  std::vector<int> neighbours;
  const char* type = "normal";
  float x = 0, z = 0;
};

/// board.json text for these points.
inline std::string BoardJson(const std::vector<PointSpec>& points, bool thrashBin = false) {
  std::ostringstream out;
  out << "{\"points\": [";
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointSpec& p = points[i];
    out << (i ? "," : "") << "{\"id\": " << p.id << ", \"type\": \"" << p.type << "\", \"at\": [" << p.x << ", " << p.z
        << "], \"neighbours\": [";
    for (std::size_t n = 0; n < p.neighbours.size(); ++n) out << (n ? "," : "") << p.neighbours[n];
    out << "]}";
  }
  out << "]";
  if (thrashBin) out << ", \"thrashBin\": {\"id\": 900, \"at\": [0, -40]}";
  out << "}";
  return out.str();
}

/// Point 0 in the middle, points 1..n around it, each a neighbour of 0 and 0 of each; far apart,
/// so no teeth touch.
inline std::string StarJson(int neighbours, bool mainNeighbour = false) {
  std::vector<PointSpec> points{{0, {}}};
  for (int i = 1; i <= neighbours; ++i) {
    points[0].neighbours.push_back(i);
    points.push_back({i, {0}, "normal", 10.0f * static_cast<float>(i), 0});
  }
  if (mainNeighbour) {
    points[0].neighbours.insert(points[0].neighbours.begin(), 50);
    points.push_back({50, {0}, "main", -10, 0});
  }
  return BoardJson(points);
}

/// The game's content, with the board's text replaced when given.
inline std::shared_ptr<const BoardAssets> LoadAssets(const std::string& boardJson = {}) {
  const std::filesystem::path dir = RAVELOCK_CONTENT_DIR;
  auto loaded = BoardAssets::Load([&](std::string_view path) -> engine::Result<std::string> {
    if (path == "board.json" && !boardJson.empty()) return boardJson;
    std::ifstream in(dir / std::string(path));
    if (!in) return engine::Fail(std::string(path) + ": not found");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  });
  return loaded ? *loaded : nullptr;
}

class TestBoard {
 public:
  explicit TestBoard(const std::string& boardJson = {}, std::uint64_t seed = 1)
      : TestBoard(LoadAssets(boardJson), seed) {}
  TestBoard(std::shared_ptr<const BoardAssets> assets, std::uint64_t seed) : scene(seed), assets_(std::move(assets)) {
    engine::SetPersistentDataPath(data_.Path().string());
    if (!assets_) return;
    board = BuildBoard(scene, nullptr, assets_, BoardValues::From(nullptr));
    InitBoard(board);
    scene.Step(1);  // main points make their gears
  }

  bool Ok() const { return assets_ != nullptr; }
  PlacementPoint& P(int id) const { return *board.Point(id); }
  /// Opens every locked area as a watched ad would, so the whole board takes gears.
  void OpenAreas() const { OpenEveryArea(); }
  /// The same for the areas of the level's handler.
  static void OpenEveryArea() {
    UnlockerHandler* handler = UnlockerHandler::instance.Get();
    if (!handler) return;
    for (const auto* list : {&handler->unlockerPlacementPoints, &handler->multiplierPoints}) {
      for (const auto& h : *list) {
        if (UnlockerPlacementPoint* u = h.Get()) u->RewardedUnlocker();
      }
    }
  }
  GearManager& Gears() const { return *board.gearManager.Get(); }

  /// A new listed gear under parent holding parts of these levels, in order.
  Gear* Make(const std::vector<int>& levels, engine::SceneObject* parent) {
    Gear* gear = Gears().SpawnGear(parent, true);
    for (int level : levels) gear->SpawnGearPartOnThis(level);
    return gear;
  }
  /// A gear standing on the point, placed without a sorting pass.
  Gear* Stand(int id, const std::vector<int>& levels) {
    Gear* gear = Make(levels, &P(id).Object());
    P(id).Occupy(*gear, false);
    gear->canRotate = true;
    return gear;
  }
  /// A gear dropped on the point by the player: placed twice, so two passes start.
  Gear* Drop(int id, const std::vector<int>& levels) {
    Gear* gear = Make(levels, &P(id).Object());
    P(id).Occupy(*gear, !gear->IsComplete());
    gear->MoveToPlacementPoint();
    return gear;
  }
  /// A gear placed once with the neighbour check.
  Gear* Place(int id, const std::vector<int>& levels) {
    Gear* gear = Make(levels, &P(id).Object());
    P(id).Occupy(*gear, true);
    return gear;
  }
  /// The part levels of the gear on the point, in the gear's order; empty when the point is free.
  std::vector<int> Levels(int id) const {
    const Gear* gear = P(id).GetCurrentGear();
    return gear ? gear->PartLevels() : std::vector<int>{};
  }
  /// Runs the scene long enough for every pass and flight to end.
  void Settle(float seconds = 4) { scene.StepSeconds(seconds); }

  /// Parts of each level in the scene (not the main gear's, not those on their way out).
  std::map<int, int> PartCensus() const {
    std::vector<GearPart*> parts;
    scene.FindComponents(parts);
    std::map<int, int> census;
    for (const GearPart* p : parts) {
      if (p->level >= 0 && p->Object().IsAlive()) ++census[p->level];
    }
    return census;
  }
  /// Live gears that are not the main gear.
  std::vector<Gear*> LiveGears() const {
    std::vector<Gear*> gears;
    scene.FindComponents(gears);
    std::erase_if(gears, [](const Gear* g) {
      const PlacementPoint* p = g->GetCurrentPlacementPoint();
      return g->IsDestroyed() || (p && p->GetPointType() == PlacementPointType::main);
    });
    return gears;
  }

  engine::Scene scene;
  Board board;

 private:
  engine::ScratchFolder data_;
  std::shared_ptr<const BoardAssets> assets_;
};

}  // namespace board_test

/*
 * Assembles the tutorial from a finished board and the stored values. BuildTutorial creates the
 * manager with the guide and its marker as descendants, then fills the manager's point lists by
 * sorting the board's points into table points, three chosen points and the open points to block.
 * The choice comes from ChooseTutorialPoints, which searches the neighbour lists of the points
 * left open by AreaPointIds and OpenPoints. Table point i and chosen point i belong to the same
 * step, so the order of both lists matters.
 */
#include "tutorial/tutorial_builder.h"

#include <algorithm>
#include <set>

#include "board/placement_point.h"
#include "board/thrash_bin.h"
#include "core/cref_fallback.h"
#include "economy/unlocker_placement_point.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/log.h"
#include "engine/tween_runner.h"
#include "tutorial/touch_indicator_template.h"
#include "tutorial/tutorial_manager.h"

namespace {

using Orvik::Cref::FindOrOwnValue;

// World height of the guide over the board, and of its bob.
constexpr float kGuideHeight = 1.1f;
constexpr float kBobHeight = 0.15f;
constexpr float kBobSeconds = 0.6f;

// Ids of the points that some unlocker area hides. Empty handles are skipped, and a point listed
// by two areas is held once.
std::set<std::int32_t> AreaPointIds(const Board& board) {
  std::set<std::int32_t> ids;
  for (const auto& h : board.unlockers) {
    const UnlockerPlacementPoint* area = h.Get();
    if (!area) continue;
    for (const auto& p : area->hidingPlacementPoint) {
      if (const PlacementPoint* point = p.Get()) ids.insert(point->ID());
    }
  }
  return ids;
}

// Reads only a's neighbour list and compares objects, not ids, so the order of the arguments
// matters if a link is stored on one side.
bool Touches(const PlacementPoint& a, const PlacementPoint& b) {
  return std::any_of(a.neighbours.begin(), a.neighbours.end(), [&b](const auto& n) { return n.Get() == &b; });
}

// Normal points in no area, in the board's order.
std::vector<PlacementPoint*> OpenPoints(const Board& board, const std::set<std::int32_t>& areas) {
  std::vector<PlacementPoint*> open;
  for (const auto& h : board.points) {
    PlacementPoint* p = h.Get();
    if (p && p->GetPointType() == PlacementPointType::normal && !areas.contains(p->ID())) open.push_back(p);
  }
  return open;
}

// The ring is lowered by the guide's height: -1.1 + 0.45 = -0.65 below the marker, so it lies at
// 0.45 while the marker is at 1.1. The manager keeps that height when it moves the guide. The
// arrow bobs between 0.35 and 0.5 above the marker.
void BuildGuide(engine::Scene& scene, engine::SceneObject& guide, engine::SceneObject& marker) {
  guide.SetPosition({0, kGuideHeight, 0});
  engine::Material glow{"tutorialGuide", {1.0f, 0.84f, 0.25f, 0.85f}};
  glow.unlit = true;
  engine::SceneObject& ring = scene.CreateObject("Ring", &marker);
  ring.SetLocalPosition({0, -kGuideHeight + 0.45f, 0});
  ring.AddComponent<engine::MeshRenderer>(engine::DiscMesh{0.95f, 0.06f, 48, 0.78f}, glow);
  engine::SceneObject& arrow = scene.CreateObject("Arrow", &marker);
  arrow.SetLocalPosition({0, 0.35f, 0});
  arrow.AddComponent<engine::MeshRenderer>(engine::BoxMesh{{0.18f, 0.6f, 0.18f}}, glow);
  scene.Tweens().TweenLocalPosition(arrow, {0, 0.35f + kBobHeight, 0}, kBobSeconds).Loop(-1, engine::LoopMode::Yoyo);
}

}  // namespace

TutorialValues TutorialValues::From(const Orvik::Cref::CrefBrain* brain, const BoardValues& board) {
  TutorialValues v;
  v.tutorial = board.tutorial;
  v.gearLevel = FindOrOwnValue<Orvik::Cref::CrefINT>(brain, kGearLevel, "tutorial", 0);
  // The names cross over later: the float stored as "money2" becomes the manager's money1, and the
  // integer stored as "money" becomes its money2.
  v.exactMoney = FindOrOwnValue<Orvik::Cref::CrefFLOAT>(brain, "money2", "tutorial", 0.0f);
  v.money = FindOrOwnValue<Orvik::Cref::CrefULONG>(brain, "money", "tutorial", std::uint64_t{0});
  v.addLevel = FindOrOwnValue<Orvik::Cref::CrefINT>(brain, "addUpgrade", "tutorial", 0);
  v.incomeLevel = FindOrOwnValue<Orvik::Cref::CrefINT>(brain, "incomeUpgrade", "tutorial", 0);
  return v;
}

// Tries the open points in board order and returns the first fit, so the same board gives the same
// three points. With main 0 touching 1 and 2, and 3 touching both of those, first = 1 rejects 2 as
// the middle, takes 3, and closes the ring with 2: {1, 3, 2}.
std::vector<std::int32_t> ChooseTutorialPoints(const Board& board) {
  const std::vector<PlacementPoint*> open = OpenPoints(board, AreaPointIds(board));
  for (const auto& h : board.points) {
    const PlacementPoint* main = h.Get();
    if (!main || main->GetPointType() != PlacementPointType::main) continue;
    for (PlacementPoint* first : open) {
      if (!Touches(*main, *first)) continue;
      for (PlacementPoint* middle : open) {
        if (middle == first || !Touches(*first, *middle)) continue;
        for (PlacementPoint* last : open) {
          if (last != first && last != middle && Touches(*main, *last) && Touches(*middle, *last)) {
            return {first->ID(), middle->ID(), last->ID()};
          }
        }
      }
    }
  }
  return {};
}

engine::Handle<TutorialManager> BuildTutorial(engine::Scene& scene, engine::SceneObject* parent, const Board& board,
                                              const TutorialValues& values) {
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& object = scene.CreateObject("TutorialManager", parent);
  auto& tutorial = object.AddComponent<TutorialManager>();
  // OnCreate loads the flag and the gear level through these pointers, so they must be set before
  // it runs.
  tutorial.tutorialBool = values.tutorial;
  tutorial.gearlevel = values.gearLevel;
  tutorial.money1 = values.exactMoney;
  tutorial.money2 = values.money;
  tutorial.upgrade1 = values.addLevel;
  tutorial.upgrade2 = values.incomeLevel;
  tutorial.touchIndicator = BuildTouchIndicator;

  engine::SceneObject& guide = scene.CreateObject("TutorialGuide", &object);
  engine::SceneObject& marker = scene.CreateObject("Marker", &guide);
  BuildGuide(scene, guide, marker);
  tutorial.canvasObject = guide.Self();
  tutorial.canvasObjectroot = marker.Self();

  for (const auto& h : board.points) {
    const PlacementPoint* p = h.Get();
    if (p && p->GetPointType() == PlacementPointType::table) tutorial.placementPointsOnTable.push_back(h);
  }
  const std::vector<std::int32_t> chosen = ChooseTutorialPoints(board);
  // Logged but not fatal: the manager is still built, and BeginGearStep ends the tutorial at the
  // step whose gear or board point is missing.
  if (chosen.size() != 3 || tutorial.placementPointsOnTable.size() < 3) {
    engine::LogError(
        "tutorial: the board has ",
        chosen.size() == 3 ? "fewer than three table points" : "no three open points beside the main point",
        "; the tutorial will end at once");
  }
  for (std::int32_t id : chosen) tutorial.placementPointsOnGameplay.emplace_back(board.Point(id));
  const std::set<std::int32_t> areas = AreaPointIds(board);
  // Points inside areas are left out of this list, so the tutorial neither disables nor enables
  // them.
  for (PlacementPoint* p : OpenPoints(board, areas)) {
    if (std::find(chosen.begin(), chosen.end(), p->ID()) == chosen.end()) {
      tutorial.placementPoitnsNeedToDisable.emplace_back(p);
    }
  }
  if (const ThrashBin* bin = board.thrashBin.Get()) tutorial.thrashBinPoint = bin->point;
  return engine::Handle<TutorialManager>(&tutorial);
}

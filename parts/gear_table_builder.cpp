/*
 * Puts together the objects of a level's gear table and connects them to the shared values. The
 * values are gathered first, partly from the board's and partly by id, and then handed to the
 * build step. That step creates the table with its points, lists and spawn point, adds a listener
 * that turns the refill signal into a fill, and places the progress handler on the same object.
 * The caller gets handles to both components.
 */
#include "parts/gear_table_builder.h"

#include "board/placement_point.h"
#include "core/cref_fallback.h"
#include "core/cref_listener.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "parts/gear_progress_handler.h"
#include "parts/gear_table.h"
#include "parts/gear_table_assets.h"

namespace {

// Where new gears appear before they slide onto the table, left of its first point.
constexpr float kSpawnOffsetX = -3.0f;

}  // namespace

GearTableValues GearTableValues::From(const Orvik::Cref::CrefBrain* brain, const BoardValues& board) {
  GearTableValues v;
  v.gearPartLevel = board.gearPartLevel;
  v.tutorial = board.tutorial;
  // The last argument is the starting value where the brain has none: `canAdd` starts true, and
  // the progress below starts at 0.
  v.canAdd = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefBOOL>(brain, kCanAdd, "gear table", true);
  v.spawnGearsOnTable = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefEvent>(brain, kSpawnGearsOnTable, "gear table");
  v.gearPartProgress = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefINT>(brain, kGearPartProgress, "gear table", 0);
  v.onGearProgressChange =
      Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefEvent>(brain, kOnGearProgressChange, "gear table");
  return v;
}

GearTableLevel BuildGearTable(engine::Scene& scene, engine::SceneObject* parent, const Board& board,
                              std::shared_ptr<const GearTableAssets> assets, const GearTableValues& values) {
  engine::Scene::BuildScope scope(scene);
  GearTableLevel out;
  engine::SceneObject& tableObject = scene.CreateObject("GearTable", parent);
  auto& table = tableObject.AddComponent<GearTable>();
  // Keeps the board's order, which decides which point counts as the first, and skips handles
  // whose point is gone.
  for (const auto& h : board.points) {
    const PlacementPoint* p = h.Get();
    if (p && p->GetPointType() == PlacementPointType::table) table.spawnPoints.push_back(h);
  }
  if (table.spawnPoints.size() < static_cast<std::size_t>(GearTable::kGearsPerFill)) {
    engine::LogWarning("gear table: the board has ", table.spawnPoints.size(),
                       " table points; a fill brings one gear per point");
  }
  if (assets) {
    // Copies only the pointers to the lists. The lists stay owned by the assets, which is why the
    // table also takes a share of the assets below.
    for (const auto& level : assets->levels) table.gearTableSpawnLists.push_back(GearTable::GearTables{level});
    for (const auto& list : assets->spawnLists) table.gearTableSpawnListsToLoadRemoteData.push_back(list.get());
  }
  table.currentLevel = values.gearPartLevel;
  table.canAdd = values.canAdd;
  table.tutorial = values.tutorial;
  table.spawnGearsOnTable = values.spawnGearsOnTable;
  table.assets = assets;

  // Beside the first table point, in the board's own frame (the board is scaled).
  engine::SceneObject* boardObject = board.root.Get();
  engine::SceneObject& spawn = scene.CreateObject("GearSpawnPoint", boardObject ? boardObject : &tableObject);
  // With the first point at local x = 1 the gears appear at x = -2, at the same height and depth.
  // Without table points the object keeps the position it was created with.
  if (!table.spawnPoints.empty()) {
    const glm::vec3 first = table.spawnPoints.front()->Object().LocalPosition();
    spawn.SetLocalPosition(first + glm::vec3(kSpawnOffsetX, 0, 0));
  }
  table.spawnPoint = spawn.Self();
  out.gearTable = engine::Handle<GearTable>(&table);
  // On the table's object, so the refill stops being answered when the table goes.
  Orvik::Cref::Helper::CrefListener::Add(tableObject, values.spawnGearsOnTable, [h = out.gearTable] {
    // The listener holds a handle, not a pointer, so a signal that finds no table does nothing.
    if (GearTable* t = h.Get()) t->SpawnNewGears();
  });

  auto& progress = tableObject.AddComponent<GearProgressHandler>();
  progress.gearPartLevel = values.gearPartLevel;
  progress.gearPartProgress = values.gearPartProgress;
  progress.onGearProgressChange = values.onGearProgressChange;
  // A plain pointer into the assets; the share stored on the next line keeps its target alive.
  // Without assets it is null.
  progress.gearUnlockProgress = assets ? assets->unlockProgress.get() : nullptr;
  progress.assets = assets;
  out.gearProgressHandler = engine::Handle<GearProgressHandler>(&progress);
  return out;
}

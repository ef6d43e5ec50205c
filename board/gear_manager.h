#pragma once
// Creates gears from the gear template (empty, complete, or from saved part levels), keeps the
// list of the gears it made, sells the complete ones and removes gears from the board.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"
#include "engine/template_registry.h"

class Gear;
class GearPartManager;

class GearManager : public engine::Component {
 public:
  static engine::Handle<GearManager> instance;
  /// Milliseconds a joined gear stays hidden.
  static constexpr int kMergeRevealMs = 450;
  /// A full gear was made while the tutorial runs; for the tutorial.
  engine::Signal<> mergeHasDone;
  /// A sold gear's star leaves for the progress bar from this world position; the HUD flies it.
  /// Raised here for the gears, which are many and owned by this manager.
  engine::Signal<glm::vec3> sendStarToProgress;
  /// A gear paid money (after the multiplier) at this world position; the HUD shows the text.
  engine::Signal<glm::vec3, float> showFloatingText;

  std::vector<std::string> gearsToSpawn;  ///< gear template names; only the first is used
  Orvik::Cref::CrefBOOL* tutorialBool = nullptr;
  std::string mainGearTemplate;
  std::vector<engine::Handle<Gear>> spawnedGears;
  /// Where the gear and part templates are.
  std::shared_ptr<const engine::TemplateRegistry> templates;

  const std::string& Main() const { return mainGearTemplate; }
  const std::vector<engine::Handle<Gear>>& GetAllGears() const { return spawnedGears; }

  /// An empty gear under parent; listed when addToList.
  Gear* SpawnGear(engine::SceneObject* parent, bool addToList);
  /// A complete gear of partLevel under parent; hidden for 450 ms when ismerge. A level outside
  /// the part levels is refused with a log line (nullptr).
  Gear* SpawnGearWithFullParts(engine::SceneObject* parent, std::int32_t partLevel, bool ismerge);
  /// A gear whose parts fly onto it in the given level order. Levels outside the part levels, and
  /// parts beyond six, are left out with a log line; nullptr when no part remains.
  Gear* SpawnGearWithParts(engine::SceneObject* parent, const std::vector<std::int32_t>& partLevels);
  /// A gear that holds parts of these levels from the start, as if it had always stood there (a
  /// gear authored on the board); levels are left out as by SpawnGearWithParts.
  Gear* SpawnGearInPlace(engine::SceneObject* parent, const std::vector<std::int32_t>& partLevels);
  /// The main gear under a main point.
  Gear* SpawnMainGear(engine::SceneObject* parent);
  /// Shows the gear after msDelay milliseconds, if it is still there.
  void RevealGear(Gear& gear, int msDelay);
  /// Takes every complete gear that stands on a normal point of the board off it (and out of the
  /// list), listed or not: the listed ones in list order, then the others in board order; the
  /// caller plays their sell movement and saves the board. Gears on table points, that are gone,
  /// lifted, being joined or already being sold are left alone, and a gear taken here can no
  /// longer be lifted, so every gear returned is sold exactly once.
  std::vector<Gear*> SellAllCompleted();
  /// Destroys every listed gear that stands on a point that is not a main point.
  void DestroyAll();
  /// Empties the gear's point, unlists it and destroys it; nothing for a gear that is gone.
  void DestroyGear(Gear* gear);
  void Init() { instance = engine::Handle<GearManager>(this); }

  /// Unlists a gear (every gear's removal ends here).
  void Forget(const Gear& gear);

 private:
  Gear* Instantiate(const std::string& templateName, engine::SceneObject* parent);
  /// The levels a gear can carry: part levels that exist, six at most; the rest logged.
  static std::vector<std::int32_t> UsableLevels(const std::vector<std::int32_t>& partLevels);
  static void SnapParts(Gear& gear, const GearPartManager& parts, const std::vector<std::int32_t>& levels);
  static engine::Routine RevealRoutine(engine::Handle<Gear> gear, int msDelay);
};

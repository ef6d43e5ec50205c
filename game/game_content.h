#pragma once
// The game's authored start-up content: the Cref registry, the level lists and the values loaded
// at start ("game.json" and "crefs.json"), and the object templates levels are built from. It
// lives for the whole run, longer than any scene.
#include <memory>
#include <string>
#include <vector>

#include "core/cref_brain.h"
#include "core/cref_value.h"
#include "engine/platform/resources.h"
#include "engine/result.h"
#include "engine/template_registry.h"

namespace OrvikAds {
class IS_Interval;
}
struct BoardAssets;
struct TimedOffers;
struct GearTableAssets;
struct UpgradeAssets;

struct GameContent {
  std::shared_ptr<const BoardAssets> board;
  std::shared_ptr<const GearTableAssets> gearTable;
  std::shared_ptr<const UpgradeAssets> upgrades;
  /// The game's interstitial interval (remote/IS_Interval.json).
  std::shared_ptr<OrvikAds::IS_Interval> interstitialInterval;
  /// The timed offers, parallel to the display's boost buttons (offers.json).
  std::shared_ptr<const TimedOffers> offers;
  std::unique_ptr<Orvik::Cref::CrefBrain> brain;
  engine::TemplateRegistry templates;
  std::vector<std::string> levels;
  std::vector<std::string> randomLevels;
  std::vector<Orvik::Cref::CrefBase*> loadAtStart;
  Orvik::Cref::CrefEvent* postStartEvent = nullptr;
  Orvik::Cref::CrefINT* currentLevelIndex = nullptr;
  Orvik::Cref::CrefINT* rndLevelIndex = nullptr;

  /// Reads and checks the content; errors name the file and the problem.
  static engine::Result<std::unique_ptr<GameContent>> Load(const engine::Resources& resources);
};

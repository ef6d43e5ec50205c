/*
 * Loads the start-up content in a fixed order and gives up at the first error it is told of. The
 * registry from crefs.json comes first, because the ids in game.json are looked up in it. The
 * asset tables follow, then the level template that is built from them, and last the level names
 * are checked against the registered templates.
 */
#include "game/game_content.h"

#include "ads/is_interval.h"
#include "board/board_assets.h"
#include "core/cref_value.h"
#include "economy/upgrade_assets.h"
#include "game/ravelock_level_template.h"
#include "parts/gear_table_assets.h"
#include "ui/hud_builder.h"
#include "ui/timed_offers.h"

namespace {

using engine::Fail;
using nlohmann::json;

// One entry that is not a string fails the whole list. An empty array passes, so a caller that
// needs an entry has to check for it.
engine::Result<std::vector<std::string>> TextList(const json& root, const char* key, const char* file) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_array()) return Fail(std::string(file) + ": \"" + key + "\" must be a list of texts");
  std::vector<std::string> out;
  for (const json& v : *it) {
    if (!v.is_string()) return Fail(std::string(file) + ": \"" + key + "\" must be a list of texts");
    out.push_back(v.get<std::string>());
  }
  return out;
}

// Fails separately for a key without a string and for an id the registry does not hold as a T, so
// a successful result is not null.
template <typename T>
engine::Result<T*> Value(const Orvik::Cref::CrefBrain& brain, const json& root, const char* key, const char* file) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_string()) return Fail(std::string(file) + ": \"" + key + "\" must name a value");
  T* value = brain.Find<T>(it->get<std::string>());
  if (!value) {
    return Fail(std::string(file) + ": \"" + key + "\" names \"" + it->get<std::string>() +
                "\", which crefs.json does not hold with the right type");
  }
  return value;
}

}  // namespace

engine::Result<std::unique_ptr<GameContent>> GameContent::Load(const engine::Resources& resources) {
  auto content = std::make_unique<GameContent>();
  auto crefs = resources.LoadJson("crefs.json");
  if (!crefs) return Fail(crefs.ErrorMessage());
  auto brain = Orvik::Cref::CrefBrain::FromJson(*crefs, "crefs.json");
  if (!brain) return Fail(brain.ErrorMessage());
  // Moved into the content before the lookups below, so the pointers they return come from the
  // registry that the content keeps alive.
  content->brain = std::move(*brain);

  constexpr const char* kGame = "game.json";
  auto game = resources.LoadJson(kGame);
  if (!game) return Fail(game.ErrorMessage());
  const json& g = *game;
  if (!g.is_object()) return Fail(std::string(kGame) + ": expected an object at the top");
  auto levels = TextList(g, "levels", kGame);
  if (!levels) return Fail(levels.ErrorMessage());
  auto randomLevels = TextList(g, "randomLevels", kGame);
  if (!randomLevels) return Fail(randomLevels.ErrorMessage());
  auto loadIds = TextList(g, "loadAtStart", kGame);
  if (!loadIds) return Fail(loadIds.ErrorMessage());
  content->levels = std::move(*levels);
  content->randomLevels = std::move(*randomLevels);
  // Only this list must have an entry; randomLevels and loadAtStart may be empty.
  if (content->levels.empty()) return Fail(std::string(kGame) + ": \"levels\" must name at least one level");
  for (const std::string& id : *loadIds) {
    // Looked up without a type, unlike in Value, because the list keeps base pointers. The order
    // of the file is kept, and an id named twice is added twice.
    Orvik::Cref::CrefBase* value = content->brain->FindAny(id);
    if (!value)
      return Fail(std::string(kGame) + ": \"loadAtStart\" names \"" + id + "\", which crefs.json does not hold");
    content->loadAtStart.push_back(value);
  }
  auto post = Value<Orvik::Cref::CrefEvent>(*content->brain, g, "postStartEvent", kGame);
  if (!post) return Fail(post.ErrorMessage());
  auto current = Value<Orvik::Cref::CrefINT>(*content->brain, g, "currentLevelIndex", kGame);
  if (!current) return Fail(current.ErrorMessage());
  auto random = Value<Orvik::Cref::CrefINT>(*content->brain, g, "rndLevelIndex", kGame);
  if (!random) return Fail(random.ErrorMessage());
  content->postStartEvent = *post;
  content->currentLevelIndex = *current;
  content->rndLevelIndex = *random;

  auto board = BoardAssets::Load(resources);
  if (!board) return Fail(board.ErrorMessage());
  content->board = *board;
  // Needs the board's level count, so the board has to be loaded before it.
  auto gearTable = GearTableAssets::Load(resources, content->board->LevelCount());
  if (!gearTable) return Fail(gearTable.ErrorMessage());
  content->gearTable = *gearTable;
  auto upgrades = UpgradeAssets::Load(resources);
  if (!upgrades) return Fail(upgrades.ErrorMessage());
  content->upgrades = *upgrades;
  auto offers = TimedOffers::Load(resources, kBoostButtonKinds);
  if (!offers) return Fail(offers.ErrorMessage());
  content->offers = *offers;
  // Load hands back the interval itself here and not a Result, so this step has no error to pass
  // on.
  content->interstitialInterval = std::make_shared<OrvikAds::IS_Interval>(OrvikAds::IS_Interval::Load(resources));
  // Comes after the three tables it is given and before the name checks, since Has can find only
  // what is registered by then.
  RegisterRavelockLevelTemplate(content->templates, content->board, content->gearTable, content->upgrades);
  // A misspelt level name stops the start-up here and does not wait until that level is wanted.
  for (const auto& name : content->levels) {
    if (!content->templates.Has(name)) return Fail(std::string(kGame) + ": no level template named \"" + name + "\"");
  }
  for (const auto& name : content->randomLevels) {
    if (!content->templates.Has(name)) return Fail(std::string(kGame) + ": no level template named \"" + name + "\"");
  }
  return content;
}

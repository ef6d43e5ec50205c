/*
 * Parses the board, then the gear template, then the part levels, into one object that callers
 * receive as const. Each step returns on its first failure, so a caller gets either complete
 * assets or an error, not a half-filled object. A level's look and data are pushed together, which
 * keeps both lists indexed by level. The gears authored on the points are filtered last, because
 * the number of usable levels is known only then.
 */
#include "board/board_assets.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/platform/json_load.h"
#include "parts/gear_merge_handler.h"

namespace {

using engine::Fail;

engine::Result<nlohmann::json> ReadJson(const BoardAssets::ReadText& read, std::string_view path) {
  auto text = read(path);
  if (!text) return Fail(text.ErrorMessage());
  return engine::ParseJson(*text, path);
}

// Vets the key before it is joined into a path: "GearPart0" leads to remote/GearPart0.json, while
// "../secret" is refused. A missing key and one that is not a string fail alike.
engine::Result<std::string> Key(const nlohmann::json& entry, const std::string& where) {
  auto it = entry.find("key");
  if (it == entry.end() || !it->is_string()) return Fail(where + ": \"key\" must name the level's remote file");
  const std::string key = it->get<std::string>();
  if (!engine::Resources::CheckPath(key) || key.find('/') != std::string::npos) {
    return Fail(where + ": \"key\" must be a plain file name, not \"" + key + "\"");
  }
  return key;
}

// Each record gets a heap object of its own, so the raw pointers that built parts take stay valid
// when the list holding the records grows.
engine::Result<std::unique_ptr<GearPartData>> PartData(const BoardAssets::ReadText& read, const std::string& key) {
  const std::string path = "remote/" + key + ".json";
  auto text = read(path);
  if (!text) return Fail(text.ErrorMessage());
  auto record = GearPartSaveData::Parse(*text, path);
  if (!record) return Fail(record.ErrorMessage());
  return std::make_unique<GearPartData>(key, *record);
}

}  // namespace

engine::Result<std::shared_ptr<const BoardAssets>> BoardAssets::Load(const ReadText& read) {
  auto assets = std::make_shared<BoardAssets>();
  auto boardJson = ReadJson(read, "board.json");
  if (!boardJson) return Fail(boardJson.ErrorMessage());
  auto board = BoardDef::FromJson(*boardJson, "board.json");
  if (!board) return Fail(board.ErrorMessage());
  assets->board = std::move(*board);

  auto gearJson = ReadJson(read, "gear.json");
  if (!gearJson) return Fail(gearJson.ErrorMessage());
  auto gear = GearTemplateDef::FromJson(*gearJson, "gear.json");
  if (!gear) return Fail(gear.ErrorMessage());
  assets->gear = std::move(*gear);

  constexpr const char* kParts = "parts.json";
  auto partsJson = ReadJson(read, kParts);
  if (!partsJson) return Fail(partsJson.ErrorMessage());
  const nlohmann::json& parts = *partsJson;
  // The order of the tests matters: indexing a const JSON object with an absent key is undefined,
  // so contains() has to come before the brackets.
  if (!parts.is_object() || !parts.contains("levels") || !parts["levels"].is_array() || parts["levels"].empty()) {
    return Fail(std::string(kParts) + ": \"levels\" must be a list of at least one part level");
  }
  const nlohmann::json& levels = parts["levels"];
  if (levels.size() > static_cast<std::size_t>(kCountedLevels)) {
    engine::LogError(kParts, ": ", levels.size(), " part levels authored; the board counts ", kCountedLevels,
                     ", the rest are left out");
  }
  // Levels past the limit are not even parsed, so a malformed one there does not fail the load.
  for (std::size_t i = 0; i < levels.size() && i < static_cast<std::size_t>(kCountedLevels); ++i) {
    const std::string where = std::string(kParts) + ": level " + std::to_string(i);
    auto look = GearPartLook::FromJson(levels[i], where);
    if (!look) return Fail(look.ErrorMessage());
    auto key = Key(levels[i], where);
    if (!key) return Fail(key.ErrorMessage());
    auto data = PartData(read, *key);
    if (!data) return Fail(data.ErrorMessage());
    assets->looks.push_back(*look);
    assets->partDatas.push_back(std::move(*data));
  }
  if (!parts.contains("main")) return Fail(std::string(kParts) + ": \"main\" must describe the main gear's parts");
  const std::string mainWhere = std::string(kParts) + ": main";
  auto mainLook = GearPartLook::FromJson(parts["main"], mainWhere);
  if (!mainLook) return Fail(mainLook.ErrorMessage());
  auto mainKey = Key(parts["main"], mainWhere);
  if (!mainKey) return Fail(mainKey.ErrorMessage());
  auto mainData = PartData(read, *mainKey);
  if (!mainData) return Fail(mainData.ErrorMessage());
  assets->mainLook = *mainLook;
  // The main gear has no level to show, so a mark count authored for it is overridden; with zero,
  // the builder adds no marks.
  assets->mainLook.markCount = 0;
  assets->mainPartData = std::move(*mainData);

  for (BoardPointDef& p : assets->board.points) {
    // With 25 levels, an authored list of 0, 24, 25, -1 becomes 0, 24, and the order of the rest
    // is kept.
    std::erase_if(p.gear, [&](std::int32_t level) {
      if (level >= 0 && level < assets->LevelCount()) return false;
      engine::LogError("board.json: point ", p.id, ": part level ", level, " left out (levels are 0 to ",
                       assets->LevelCount() - 1, ")");
      return true;
    });
  }
  return std::shared_ptr<const BoardAssets>(std::move(assets));
}

engine::Result<std::shared_ptr<const BoardAssets>> BoardAssets::Load(const engine::Resources& resources) {
  // Capturing by reference is fine here because the reader is called only while this call runs.
  return Load([&resources](std::string_view path) { return resources.ReadText(path); });
}

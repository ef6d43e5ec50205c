#pragma once
// Everything the board is built from that lives for the whole run: the authored board and gear
// template, the look of every part level and the part data assets. Loaded once, shared by every
// level built from it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_content.h"
#include "engine/platform/resources.h"
#include "engine/result.h"
#include "parts/gear_part_data.h"
#include "parts/gear_part_look.h"

struct BoardAssets {
  BoardDef board;
  GearTemplateDef gear;
  std::vector<GearPartLook> looks;  ///< index = part level
  GearPartLook mainLook;
  std::vector<std::unique_ptr<GearPartData>> partDatas;  ///< index = part level
  std::unique_ptr<GearPartData> mainPartData;

  std::int32_t LevelCount() const { return static_cast<std::int32_t>(partDatas.size()); }

  /// Reads a content file's text by resource path ("remote/GearPart0.json").
  using ReadText = std::function<engine::Result<std::string>(std::string_view path)>;

  /// Reads "board.json", "gear.json", "parts.json" and each level's "remote/<key>.json". Levels
  /// beyond what the merge counts hold, and authored part levels that do not exist, are left out
  /// with a log line; anything malformed fails with the file and the reason.
  static engine::Result<std::shared_ptr<const BoardAssets>> Load(const ReadText& read);
  static engine::Result<std::shared_ptr<const BoardAssets>> Load(const engine::Resources& resources);
};

/*
 * Gathers pointers to the loaded data assets that have a remote key, in a fixed order and without
 * taking ownership. Groups that were not loaded are skipped.
 */
#include "game/remote_data_assets.h"

#include "ads/is_interval.h"
#include "board/board_assets.h"
#include "economy/upgrade_assets.h"
#include "parts/gear_table_assets.h"

std::vector<const Pellion::DataHolder*> RemoteDataAssets(const GameContent& content) {
  std::vector<const Pellion::DataHolder*> out;
  auto add = [&out](const Pellion::DataHolder* asset) {
    // Drops null assets and those with an empty key, so callers can use each pointer and its key
    // without checking.
    if (asset && !asset->key.empty()) out.push_back(asset);
  };
  if (content.board) {
    for (const auto& data : content.board->partDatas) add(data.get());
    add(content.board->mainPartData.get());
  }
  if (content.gearTable) {
    for (const auto& list : content.gearTable->spawnLists) add(list.get());
    add(content.gearTable->unlockProgress.get());
  }
  if (content.upgrades) {
    add(content.upgrades->add.get());
    add(content.upgrades->income.get());
    add(content.upgrades->rewarded.get());
  }
  add(content.interstitialInterval.get());
  return out;
}

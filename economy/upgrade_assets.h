#pragma once
// The upgrade cards' price tables, read once and shared by every level: the add card's
// ("remote/Upgrade_Add.json") and the income card's ("remote/Upgrade_Income.json"). The rewarded
// card costs nothing and has an empty table of its own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "economy/so_upgrade.h"
#include "engine/platform/resources.h"
#include "engine/result.h"

struct UpgradeAssets {
  static constexpr const char* kAddKey = "Upgrade_Add";
  static constexpr const char* kIncomeKey = "Upgrade_Income";

  std::unique_ptr<SO_Upgrade> add;
  std::unique_ptr<SO_Upgrade> income;
  std::unique_ptr<SO_Upgrade> rewarded;

  using ReadText = std::function<engine::Result<std::string>(std::string_view path)>;

  /// Reads both tables. Fails, naming the file and the reason, on a malformed table and on an add
  /// table without prices (its prices beyond the table grow from its last one).
  static engine::Result<std::shared_ptr<const UpgradeAssets>> Load(const ReadText& read);
  static engine::Result<std::shared_ptr<const UpgradeAssets>> Load(const engine::Resources& resources);

  /// The table of `key` in `text`, checked as Load checks an authored one; `source` starts the message.
  static engine::Result<SO_UpgradeSaveData> ParseTable(std::string_view text, std::string_view source,
                                                       std::string_view key);
};

/*
 * Builds the upgrade tables for the add and income cards from JSON text and returns them as one
 * read-only set. Each text is read, parsed and moved into its table; the first failure ends the
 * load with its message, so a caller gets a complete set or none.
 */
#include "economy/upgrade_assets.h"

namespace {

engine::Result<std::unique_ptr<SO_Upgrade>> LoadTable(const UpgradeAssets::ReadText& read, const char* key) {
  const std::string path = std::string("remote/") + key + ".json";
  auto text = read(path);
  if (!text) return engine::Fail(text.ErrorMessage());
  auto record = UpgradeAssets::ParseTable(*text, path, key);
  if (!record) return engine::Fail(record.ErrorMessage());
  auto table = std::make_unique<SO_Upgrade>(key);
  table->costList = std::move(record->costList);
  table->cardMaxLevel = record->cardMaxLevel;
  // Without this field in the file, the table keeps the value that SO_Upgrade starts with.
  if (record->maxLevelPerRoute) table->maxLevelPerRoute = std::move(*record->maxLevelPerRoute);
  return table;
}

}  // namespace

engine::Result<std::shared_ptr<const UpgradeAssets>> UpgradeAssets::Load(const ReadText& read) {
  auto assets = std::make_shared<UpgradeAssets>();
  auto add = LoadTable(read, kAddKey);
  if (!add) return engine::Fail(add.ErrorMessage());
  auto income = LoadTable(read, kIncomeKey);
  if (!income) return engine::Fail(income.ErrorMessage());
  assets->add = std::move(*add);
  assets->income = std::move(*income);
  // This table has no file and is made without a key, so it cannot fail to load.
  assets->rewarded = std::make_unique<SO_Upgrade>();
  return std::shared_ptr<const UpgradeAssets>(std::move(assets));
}

engine::Result<SO_UpgradeSaveData> UpgradeAssets::ParseTable(std::string_view text, std::string_view source,
                                                             std::string_view key) {
  auto record = SO_UpgradeSaveData::Parse(text, source);
  if (!record) return engine::Fail(record.ErrorMessage());
  // An empty price list is refused for the add card alone; the income table may have one.
  if (key == kAddKey && record->costList.empty()) {
    return engine::Fail(std::string(source) +
                        ": the add card needs at least one price in \"costList\"; its later prices grow from "
                        "the last one");
  }
  return record;
}

engine::Result<std::shared_ptr<const UpgradeAssets>> UpgradeAssets::Load(const engine::Resources& resources) {
  // Capturing by reference is enough, as the reader is used only until this Load returns.
  return Load([&resources](std::string_view path) { return resources.ReadText(path); });
}

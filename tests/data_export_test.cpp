// The exporter end to end: every data asset of the content exported, served by
// ravelock-remote-server, downloaded by the game's remote client, kept, and fed back through the
// level-start hook at the next start, where each asset holds exactly the values it was made from.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "ads/is_interval.h"
#include "board/board_assets.h"
#include "economy/upgrade_assets.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "game/game_content.h"
#include "game/remote_data_assets.h"
#include "game/remote_table_check.h"
#include "parts/gear_table_assets.h"
#include "remote/json_file_maker.h"
#include "remote/remote_config.h"
#include "remote/remote_config_container.h"
#include "tests/support/remote_server_process.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using Pellion::RemoteConfig;

std::unique_ptr<GameContent> LoadContent() {
  auto resources = engine::Resources::Find(RAVELOCK_CONTENT_DIR);
  EXPECT_TRUE(resources) << resources.ErrorMessage();
  auto content = GameContent::Load(*resources);
  EXPECT_TRUE(content) << content.ErrorMessage();
  return content ? std::move(*content) : nullptr;
}

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Spoils a fresh asset's fields, feeds it its kept table and compares with the authored one.
template <typename T, typename Spoil, typename Same>
void ExpectFedAsAuthored(T& fresh, const T& authored, Spoil spoil, Same same) {
  ASSERT_EQ(fresh.key, authored.key);
  spoil(fresh);
  fresh.LoadRemoteData();
  EXPECT_TRUE(same(fresh, authored)) << fresh.key << " differs from its authored values after the hook";
}

TEST(DataExportTest, AFullExportServedAndDownloadedFeedsEveryAssetItsAuthoredValuesBitForBit) {
  std::unique_ptr<GameContent> authored = LoadContent();
  ASSERT_TRUE(authored);
  // Floats whose text is easy to get wrong: a widened double's digits, and one whose shortest text
  // reads back, through a double, as the next float.
  authored->board->partDatas.at(0)->moneyGainAmount = 0.1f;
  authored->board->partDatas.at(1)->IncomeAdditive = 7.038531e-26f;

  engine::ScratchFolder home, data;
  engine::Scene scene;
  auto& maker = scene.CreateObject("Exporter").AddComponent<Pellion::JsonFileMaker>();
  maker.dataAssets = RemoteDataAssets(*authored);
  auto folder = maker.SaveData(engine::FixedEnvironment({{"HOME", home.Path().string()}}));
  ASSERT_TRUE(folder) << folder.ErrorMessage();

  // One served file per asset, each passing the check a download must pass.
  std::set<std::string> served;
  for (const auto& [key, path] : RemoteConfig::dataPaths) served.insert(path.substr(path.rfind('/') + 1));
  std::set<std::string> exported;
  for (const Pellion::DataHolder* asset : maker.dataAssets) {
    const std::string name = asset->key + ".json";
    EXPECT_TRUE(served.contains(name)) << name << " is not a file the client asks for";
    const std::string text = test_support::ReadText(*folder / name);
    EXPECT_TRUE(CheckRemoteTable(*authored, asset->key, text))
        << CheckRemoteTable(*authored, asset->key, text).ErrorMessage();
    exported.insert(asset->key);
  }
  EXPECT_EQ(exported.size(), maker.dataAssets.size());
  // Every asset with a key: each part level and the main part, the spawn lists, the unlock counts,
  // the two upgrade tables and the interstitial interval.
  EXPECT_EQ(exported.size(),
            authored->board->partDatas.size() + 1 + authored->gearTable->spawnLists.size() + 1 + 2 + 1);
  for (const char* key : {"GearPartMAIN", "GearUnlockProgress", "Upgrade_Add", "Upgrade_Income", "IS_Interval"})
    EXPECT_TRUE(exported.contains(key)) << key;

  {
    test_support::RemoteServerProcess server({"--root", folder->string()}, home / "server.log");
    ASSERT_FALSE(server.Url().empty()) << server.Output();
    engine::Scene game;
    Pellion::RemoteConfigSettings settings;
    settings.address = server.Url();
    settings.dataFolder = data.Path();
    settings.check = RemoteTableCheckFor(*authored);
    RemoteConfig* client = RemoteConfig::Create(game, settings);
    ASSERT_NE(client, nullptr);
    // Real sockets: frames are stepped until the answers are in, bounded by a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (client->RequestsInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
      game.Step(1);
      std::this_thread::yield();
    }
    ASSERT_EQ(client->RequestsInFlight(), 0u);
    for (const std::string& key : exported)
      EXPECT_EQ(RemoteConfig::GetRemoteObject(key).data(), test_support::ReadText(*folder / (key + ".json"))) << key;
  }
  ASSERT_TRUE(fs::exists(data / Pellion::RemoteConfigContainer::kFileName));

  // The next start: no server, the kept tables applied at the level start.
  std::unique_ptr<GameContent> fresh = LoadContent();
  ASSERT_TRUE(fresh);
  engine::Scene next;
  Pellion::RemoteConfigSettings apply;
  apply.applyRemoteTables = true;
  apply.dataFolder = data.Path();
  apply.check = RemoteTableCheckFor(*fresh);
  ASSERT_NE(RemoteConfig::Create(next, apply), nullptr);

  auto spoilPart = [](GearPartData& d) {
    d.moneyGainAmount = d.IncomeAdditive = 12345;
    d.sprite = "spoilt";
  };
  auto samePart = [](const GearPartData& a, const GearPartData& b) {
    return Bits(a.moneyGainAmount) == Bits(b.moneyGainAmount) && Bits(a.IncomeAdditive) == Bits(b.IncomeAdditive) &&
           a.sprite == b.sprite;
  };
  ASSERT_EQ(fresh->board->partDatas.size(), authored->board->partDatas.size());
  for (std::size_t i = 0; i < fresh->board->partDatas.size(); ++i)
    ExpectFedAsAuthored(*fresh->board->partDatas[i], *authored->board->partDatas[i], spoilPart, samePart);
  ExpectFedAsAuthored(*fresh->board->mainPartData, *authored->board->mainPartData, spoilPart, samePart);

  ASSERT_EQ(fresh->gearTable->spawnLists.size(), authored->gearTable->spawnLists.size());
  for (std::size_t i = 0; i < fresh->gearTable->spawnLists.size(); ++i) {
    ExpectFedAsAuthored(
        *fresh->gearTable->spawnLists[i], *authored->gearTable->spawnLists[i],
        [](GearTableSpawnList& l) { l.spawnList = {{{0}}}; },
        [](const GearTableSpawnList& a, const GearTableSpawnList& b) { return a.spawnList == b.spawnList; });
  }
  ExpectFedAsAuthored(
      *fresh->gearTable->unlockProgress, *authored->gearTable->unlockProgress,
      [](GearUnlockProgress& p) { p.requiredCountForUnlock = {1}; },
      [](const GearUnlockProgress& a, const GearUnlockProgress& b) {
        return a.requiredCountForUnlock == b.requiredCountForUnlock;
      });
  for (auto table : {&UpgradeAssets::add, &UpgradeAssets::income}) {
    ExpectFedAsAuthored(
        *(fresh->upgrades.get()->*table), *(authored->upgrades.get()->*table),
        [](SO_Upgrade& u) {
          u.costList = {1};
          u.cardMaxLevel = 99;
          u.maxLevelPerRoute = {99};
        },
        [](const SO_Upgrade& a, const SO_Upgrade& b) {
          return a.costList == b.costList && a.cardMaxLevel == b.cardMaxLevel &&
                 a.maxLevelPerRoute == b.maxLevelPerRoute;
        });
  }
  ExpectFedAsAuthored(
      *fresh->interstitialInterval, *authored->interstitialInterval, [](OrvikAds::IS_Interval& i) { i.interval = 7; },
      [](const OrvikAds::IS_Interval& a, const OrvikAds::IS_Interval& b) { return a.interval == b.interval; });
}

}  // namespace

/*
 * Runs the unlock areas on a small built board with a real save file in a scratch folder, and
 * checks the areas, the money and the bytes read back from disk. AreaLevel stands for one start of
 * the level; building a second one on the same folder plays a restart. The cases cover purchase,
 * refusal, rewarded ads, saved lists of differing length, an area in no list and a damaged file.
 * The last test needs no level and checks the messages with which the board parser refuses bad
 * area definitions.
 */
#include "economy/unlocker_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "board/board_content.h"
#include "board/multiplier_gear.h"
#include "board/placement_point.h"
#include "board/player_controller.h"
#include "board/test_board.h"
#include "core/save_file.h"
#include "economy/money_component.h"
#include "economy/unlocker_save_load.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/label.h"
#include "tests/support/recording_ad_requests.h"
#include "ui/ui_floating_text.h"

namespace {

namespace fs = std::filesystem;
using Type = UnlockerPlacementPoint::UnlockerType;

// Main 0; a paid area over 1 and 2, advertised areas over 3 and over 4, and a paid area over the
// multiplier that serves 1 and 2.
constexpr const char* kBoard = R"({"points": [
    {"id": 0, "type": "main", "at": [0, 0], "neighbours": [1]},
    {"id": 1, "at": [2, 0], "neighbours": [0, 2]},
    {"id": 2, "at": [4, 0], "neighbours": [1]},
    {"id": 3, "at": [-2, 0]},
    {"id": 4, "at": [-4, 0]}],
    "multipliers": [{"at": [3, 3], "points": [1, 2]}],
    "areas": [{"price": 100, "points": [1, 2]}, {"advertised": true, "points": [3]},
              {"advertised": true, "points": [4]}, {"price": 50, "multiplier": 0}]})";

// One start of a level with that board on a data folder that outlives it.
class AreaLevel {
 public:
  // The data folder is set first because the save path is worked out from it. The player gets a
  // money component and becomes the PlayerController instance, since BuyUnlocker finds the balance
  // through that instance.
  explicit AreaLevel(const fs::path& data) {
    engine::SetPersistentDataPath(data.string());
    assets_ = board_test::LoadAssets(kBoard);
    engine::Scene::BuildScope scope(scene);
    engine::SceneObject& player = scene.CreateObject("Player");
    auto& controller = player.AddComponent<PlayerController>();
    account = &player.AddComponent<MoneyComponent>();
    account->money = &money;
    account->money2 = &money2;
    controller.moneyComponent = engine::Handle<MoneyComponent>(account);
    PlayerController::instance = engine::Handle<PlayerController>(&controller);
    board = BuildBoard(scene, nullptr, assets_, BoardValues::From(nullptr));
  }
  /// Loads the unlocker save and brings the areas to it, as the level's start-up does.
  void Start() {
    // Runs apart from the constructor so that a test can look at the save, or load it, before the
    // areas are brought to their states.
    InitBoard(board);
    scene.Step(1);
  }
  // The index follows the "areas" list of kBoard: 0 is the paid area over points 1 and 2, 1 and 2
  // are the advertised ones, and 3 guards the multiplier. In the saved lists area 3 is entry 0 of
  // multiplierUnlockers.
  UnlockerPlacementPoint& Area(std::size_t i) const { return *board.unlockers[i].Get(); }
  UnlockerHandler& Handler() const { return *board.unlockerHandler.Get(); }
  PlacementPoint& P(int id) const { return *board.Point(id); }
  int LiveNotices() const {
    std::vector<UI_FloatingText*> texts;
    scene.FindComponents(texts);
    int n = 0;
    // IsAlive adds 0 or 1, so a text whose object has been destroyed does not count.
    for (const UI_FloatingText* t : texts) n += t->Object().IsAlive();
    return n;
  }

  // The account keeps the addresses of these two values. Members are destroyed in reverse order,
  // so declaring them before the scene keeps them valid until the scene and its components are
  // gone.
  Orvik::Cref::CrefULONG money{"money", 0};
  Orvik::Cref::CrefFLOAT money2{"money2", 0};
  engine::Scene scene;
  MoneyComponent* account = nullptr;
  Board board;

 private:
  std::shared_ptr<const BoardAssets> assets_;
};

// Reads the file and not the loaded instance, so the checks see what was really written. A file
// that gives no record comes back as a default one, which equals a new record with both lists
// absent.
UnlockerSaveLoadRecord OnDisk(const fs::path& data) {
  std::optional<UnlockerSaveLoadRecord> r = LoadRecordFile<UnlockerSaveLoadRecord>(data / "UnlockerSaveLoad.dat");
  return r ? *r : UnlockerSaveLoadRecord{};
}

// An absent list and an empty one both come back as an empty vector; a test that must tell them
// apart has to look at the optional itself.
std::vector<bool> Entries(const std::optional<nrbf::List<bool>>& list) {
  return list ? list->Items() : std::vector<bool>{};
}

// Follows a new save through creation, the first start, two purchases and a restart, comparing the
// file after each change.
TEST(UnlockerHandler, AFirstStartWritesTheAuthoredStatesAndAPurchaseWithExactlyThePriceStaysOpen) {
  engine::ScratchFolder data;
  {
    AreaLevel level(data.Path());
    UnlockerSaveLoad::Load();
    EXPECT_EQ(OnDisk(data.Path()), UnlockerSaveLoadRecord{}) << "created at load, both lists absent";
    level.Start();
    const UnlockerSaveLoadRecord first = OnDisk(data.Path());
    EXPECT_EQ(Entries(first.placementPointUnlockers), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Entries(first.multiplierUnlockers), (std::vector<bool>{true}));
    EXPECT_EQ(first.placementPointUnlockers->Version(), 3) << "filled by adding";
    EXPECT_FALSE(level.P(1).IsPlaceable() || level.P(2).IsPlaceable() || level.P(3).IsPlaceable());
    EXPECT_EQ(level.Area(0).priceText->GetText(), "100");
    EXPECT_TRUE(level.Area(0).priceImage->ActiveSelf() && !level.Area(0).freeImage->ActiveSelf());
    EXPECT_TRUE(level.Area(1).freeImage->ActiveSelf() && !level.Area(1).priceImage->ActiveSelf());

    // Exactly the price is enough, as the refusal asks for less than the price: 100 < 100 is
    // false, and the balance ends at 0.
    ASSERT_TRUE(level.account->GainMoney(100));
    level.Area(0).UnlockMe();
    EXPECT_EQ(level.money.Value(), 0u);
    EXPECT_FALSE(level.Area(0).isUnlockable);
    EXPECT_TRUE(level.P(1).IsPlaceable() && level.P(2).IsPlaceable());
    EXPECT_FALSE(level.Area(0).collider->Enabled());
    const UnlockerSaveLoadRecord bought = OnDisk(data.Path());
    // One purchase turns one entry and raises the list's version by one, from the 3 of the three
    // Adds to 4.
    EXPECT_EQ(Entries(bought.placementPointUnlockers), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(bought.placementPointUnlockers->Version(), 4) << "changed through the indexer";

    // Area 3 costs 50 and its flag goes to the other list, so placementPointUnlockers plays no
    // part in this purchase.
    ASSERT_TRUE(level.account->GainMoney(50));
    level.Area(3).UnlockMe();
    EXPECT_FALSE(level.Area(3).isUnlockable);
    EXPECT_FALSE(level.P(3).IsPlaceable()) << "a multiplier's area frees no point";
    EXPECT_EQ(Entries(OnDisk(data.Path()).multiplierUnlockers), (std::vector<bool>{false}));
  }
  // The board is built anew with its areas authored as locked, so an area that starts open here
  // got that from its saved entry.
  AreaLevel again(data.Path());
  again.Start();
  EXPECT_FALSE(again.Area(0).isUnlockable);
  EXPECT_FALSE(again.Area(0).root->ActiveSelf()) << "open at once";
  std::vector<engine::ParticleBurst*> bursts;
  again.scene.FindComponents(bursts);
  EXPECT_TRUE(bursts.empty()) << "without a burst";
  EXPECT_TRUE(again.P(1).IsPlaceable());
  EXPECT_TRUE(again.Area(1).isUnlockable);
  EXPECT_FALSE(again.board.multiplierGears.front()->IsLocked());
}

// With 99 of the 100 needed, each tap must leave the flag, the balance and the file as they were.
// The second refusal destroys the notice of the first, which is why one text is alive after two
// taps.
TEST(UnlockerHandler, ShortOfMoneyTheAreaRefusesAndOnlyTheLatestNoticeStays) {
  engine::ScratchFolder data;
  AreaLevel level(data.Path());
  level.Start();
  ASSERT_TRUE(level.account->GainMoney(99));
  level.Area(0).UnlockMe();
  level.scene.Step(1);
  level.Area(0).UnlockMe();
  level.scene.Step(1);
  EXPECT_TRUE(level.Area(0).isUnlockable);
  EXPECT_EQ(level.money.Value(), 99u);
  EXPECT_EQ(level.LiveNotices(), 1);
  EXPECT_EQ(Entries(OnDisk(data.Path()).placementPointUnlockers), (std::vector<bool>{true, true, true}));
  level.scene.StepSeconds(3);
  EXPECT_EQ(level.LiveNotices(), 0) << "it fades away";
  // The shake lasts 0.4 seconds and ends by setting the scale to 1, so after 3 seconds the badge
  // must be back at exactly its normal size.
  EXPECT_EQ(level.Area(0).priceRoot->LocalScale(), glm::vec3(1));
}

// The handler has a single slot for a pending reward. The tap on area 2 replaces the callback of
// area 1, although both taps open the pop-up, so the reward opens area 2 and leaves the slot empty
// for the second call.
TEST(UnlockerHandler, TheAdOfTheLastTappedAdvertisedAreaOpensOnlyThatOneAndOnlyOnce) {
  engine::ScratchFolder data;
  OrvikAds::RecordingAdRequests ads;
  AreaLevel level(data.Path());
  level.Start();
  level.Handler().RewardUnlock();  // nothing pending: nothing happens
  level.Area(1).UnlockMe();
  level.Area(2).UnlockMe();
  EXPECT_EQ(ads.Count(OrvikAds::RecordingAdRequests::Kind::GearAreaPopUp), 2);
  level.Handler().RewardUnlock();
  EXPECT_TRUE(level.Area(1).isUnlockable);
  EXPECT_FALSE(level.Area(2).isUnlockable);
  EXPECT_TRUE(level.P(4).IsPlaceable() && !level.P(3).IsPlaceable());
  level.Handler().RewardUnlock();
  EXPECT_TRUE(level.Area(1).isUnlockable) << "a reward is used once";
  EXPECT_EQ(Entries(OnDisk(data.Path()).placementPointUnlockers), (std::vector<bool>{true, true, false}));
}

// Starts the level on a file written beforehand with a list that is null, empty, too short or too
// long for the three areas over points, then buys in it.
TEST(UnlockerHandler, SavedListsOfAnyLengthNeverReadOrWriteOutsideThemselves) {
  struct Case {
    const char* name;
    std::optional<std::vector<bool>> saved;  // placementPointUnlockers on disk; none: null
    std::vector<bool> after;                 // on disk after the start
    std::vector<bool> open;                  // the three areas' isUnlockable after the start
  };
  const Case cases[] = {
      {"null", std::nullopt, {true, true, true}, {true, true, true}},
      {"empty", std::vector<bool>{}, {true, true, true}, {true, true, true}},
      {"shorter: padded with the authored states", std::vector<bool>{false}, {false, true, true}, {false, true, true}},
      {"longer: the extra entries kept, unread",
       std::vector<bool>{true, false, true, false, false},
       {true, false, true, false, false},
       {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder data;
    UnlockerSaveLoadRecord saved;
    // Without a saved vector the optional stays unset, which is what puts null in the file; an
    // empty vector writes a list of no entries.
    if (c.saved) {
      saved.placementPointUnlockers.emplace();
      for (bool b : *c.saved) saved.placementPointUnlockers->Add(b);
    }
    ASSERT_TRUE(SaveRecordFile(data.Path() / "UnlockerSaveLoad.dat", saved));
    AreaLevel level(data.Path());
    level.Start();
    const UnlockerSaveLoadRecord after = OnDisk(data.Path());
    EXPECT_EQ(Entries(after.placementPointUnlockers), c.after);
    // Padding continues the count of the saved list: one saved entry and two added ones give 3,
    // while the five entries of the long list need no Add at start and stay at 5.
    EXPECT_EQ(after.placementPointUnlockers->Version(), static_cast<std::int32_t>(c.after.size()))
        << "one Add per entry, as the platform's list counts";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(level.Area(i).isUnlockable, c.open[i]) << "area " << i;
    // A purchase on the shorter list lands in its padded entry.
    ASSERT_TRUE(level.account->GainMoney(100));
    // In the shorter case area 0 is open from the start, so UnlockMe returns at once and its entry
    // is false from the save. In the other cases the 100 buys the area and its entry turns false
    // now.
    level.Area(0).UnlockMe();
    EXPECT_FALSE(OnDisk(data.Path()).placementPointUnlockers->Items()[0]);
    // The purchase changes an entry in place, so the length stays, including the two unread
    // entries of the longest list.
    EXPECT_EQ(OnDisk(data.Path()).placementPointUnlockers->size(), c.after.size());
  }
}

// An area created after the start is in neither list. It still opens, but the handler finds no
// index for it, so both the file and the record in memory must equal their state from before the
// tap.
TEST(UnlockerHandler, AnAreaOutsideTheHandlersListsIsLoggedAndWritesNothing) {
  engine::ScratchFolder data;
  AreaLevel level(data.Path());
  level.Start();
  const UnlockerSaveLoadRecord before = OnDisk(data.Path());
  // Keeps the default price of 0 and the default type, which is why the logged list name is
  // placementPointUnlockers.
  auto& stray = level.scene.CreateObject("Stray").AddComponent<UnlockerPlacementPoint>();
  ASSERT_TRUE(level.account->GainMoney(10));
  engine::LogCapture log;
  stray.UnlockMe();
  EXPECT_FALSE(stray.isUnlockable);
  EXPECT_TRUE(log.Contains("area \"Stray\" has no entry in placementPointUnlockers")) << log.Text();
  EXPECT_EQ(OnDisk(data.Path()), before);
  EXPECT_EQ(*UnlockerSaveLoad::instance, before);
}

// The text is no readable record, so the load falls back to a new one, and the start fills its
// lists from the authored states. The unreadable file must still be there under the added ".bad".
TEST(UnlockerHandler, ADamagedSaveIsSetAsideAndTheAreasStartAsAuthored) {
  engine::ScratchFolder data;
  std::ofstream(data.Path() / "UnlockerSaveLoad.dat", std::ios::binary) << "not a save";
  engine::LogCapture log;
  AreaLevel level(data.Path());
  level.Start();
  EXPECT_TRUE(fs::exists(data.Path() / "UnlockerSaveLoad.dat.bad"));
  EXPECT_TRUE(level.Area(0).isUnlockable);
  EXPECT_EQ(Entries(OnDisk(data.Path()).placementPointUnlockers), (std::vector<bool>{true, true, true}));
}

TEST(UnlockerHandler, BoardContentRefusesAreasOverUnknownMainTableOrSharedPoints) {
  struct Case {
    const char* areas;
    const char* error;
  };
  // Each entry is judged against the board text below, which has the main point 0, the plain
  // points 1 and 2, the table point 9 and one multiplier with index 0. Point 7 and multiplier 1
  // therefore do not exist.
  const Case cases[] = {
      {R"([{"points": [7]}])", "area 0 covers point 7, which does not exist"},
      {R"([{"points": [0]}])", "area 0 covers point 0, which is a main point"},
      {R"([{"points": [9]}])", "area 0 covers point 9, which is a table point"},
      {R"([{"points": [1]}, {"points": [2, 1]}])", "area 1 covers point 1, which area 0 covers already"},
      {R"([{"multiplier": 1}])", "area 0 guards multiplier 1, which does not exist"},
      {R"([{"multiplier": 0}, {"multiplier": 0}])", "area 1 guards multiplier 0, which another area guards"},
      {R"([{"price": 5}])", "area 0 must cover either \"points\" or one \"multiplier\""},
      {R"([{"points": [1], "multiplier": 0}])", "area 0 must cover either"},
      {R"([{"points": [1], "price": -1}])", "area 0: \"price\" must be a whole number of 0 or more"},
      {R"({"points": [1]})", "\"areas\" must be a list"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"points": [{"id": 0, "type": "main", "at": [0, 0]},
        {"id": 1, "at": [2, 0]}, {"id": 2, "at": [4, 0]}, {"id": 9, "type": "table", "at": [0, -4]}],
        "multipliers": [{"at": [3, 3], "points": [1, 2]}], "areas": )") +
                             c.areas + "}";
    auto board = BoardDef::FromJson(nlohmann::json::parse(text), "board.json");
    ASSERT_FALSE(board.Ok()) << c.areas;
    // The expected text may stand anywhere in the message, so an entry can give just its
    // beginning.
    EXPECT_NE(board.ErrorMessage().find(c.error), std::string::npos) << board.ErrorMessage();
    // rfind with position 0 can match only at the start, so this demands that the message opens
    // with the source name.
    EXPECT_EQ(board.ErrorMessage().rfind("board.json: ", 0), 0u) << board.ErrorMessage();
  }
}

}  // namespace

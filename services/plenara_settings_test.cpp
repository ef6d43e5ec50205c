/*
 * Checks how the settings asset is found and read, and which log lines each level lets through.
 * The look-up tests write small content folders or read the shipped one; the ad settings tests
 * pass JSON straight to AdSettings::FromJson and compare the result, the error text or the
 * captured log. Tests that install resources or an instance set them back to null at their end,
 * because that state outlives a single test.
 */
#include "services/plenara_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/platform/scratch_folder.h"
#include "services/plenara_logger.h"

namespace Quorvel {
namespace {

// A temporary content folder. Write creates missing parent folders first, so a case can name a
// nested path such as services/MySettings.json.
struct Content {
  engine::ScratchFolder folder;
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((folder / path).parent_path());
    std::ofstream(folder / path) << text;
  }
  engine::Resources Resources() const { return std::move(*engine::Resources::At(folder.Path())); }
};

// Info differs from the default Warning, so reading it back shows that the file was really parsed.
constexpr const char* kSettings = R"({"type": "PlenaraSettings", "logLevel": "Info", "adSettings": {}})";

TEST(PlenaraSettingsLookup, FindsThePathFirstThenSearchesAllForExactlyOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    // Whether the line announcing the full search is expected, that is, whether nothing lies at
    // the fixed path.
    bool searched;
    bool found;
  };
  const Case cases[] = {
      {"at its path", {{"PlenaraSettings.json", kSettings}}, false, true},
      {"elsewhere, once", {{"services/MySettings.json", kSettings}, {"other.json", "{}"}}, true, true},
      {"none", {{"other.json", "{}"}}, true, false},
      {"two", {{"a/one.json", kSettings}, {"b/two.json", kSettings}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Content content;
    for (const auto& [path, text] : c.files) content.Write(path, text);
    const engine::Resources resources = content.Resources();
    // Capturing has to start before the first Instance() call, which does the look-up and its
    // logging.
    engine::LogCapture log;
    PlenaraSettings::UseResources(&resources);
    PlenaraSettings* settings = PlenaraSettings::Instance();
    EXPECT_EQ(log.Contains("NOT found, search all"), c.searched);
    EXPECT_EQ(settings != nullptr, c.found);
    EXPECT_EQ(log.Contains("Found 0 or multiple PlenaraSettingss in Resources folder. There should only be one."),
              !c.found);
    if (settings) {
      EXPECT_EQ(settings->GetLogLevel(), LogLevel::Info);
    }
    EXPECT_EQ(PlenaraSettings::Instance(), settings);  // looked up once
    // Drops the shared pointer before the local `resources` is destroyed at the end of the
    // iteration.
    PlenaraSettings::UseResources(nullptr);
  }
}

TEST(PlenaraSettingsLookup, TheShippedAssetReadsEveryField) {
  auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
  ASSERT_TRUE(resources);
  // Find is called directly, so the shared instance stays untouched.
  auto settings = PlenaraSettings::Find(*resources);
  ASSERT_TRUE(settings) << settings.ErrorMessage();
  const AdSettings& ads = settings->adSettings;
  EXPECT_EQ(ads.adInitializationOrder, AdInitializationOrder::Banner_Inter_Reward);
  EXPECT_FALSE(ads.AOS_IS_AdUnitID.empty());
  EXPECT_FALSE(ads.AOS_RV_AdUnitID.empty());
  EXPECT_FALSE(ads.AOS_BN_AdUnitID.empty());
  EXPECT_FALSE(ads.AOS_AudioAdApiKey.empty());
  EXPECT_EQ(ads.bannerPosition, BannerPosition::BottomCenter);
}

// Orders outside the six members would index past the three-entry creation table.
TEST(AdSettingsRead, AnOrderOutsideTheSixIsRefusedLoggedAndTheDefaultUsed) {
  struct Case {
    nlohmann::json value;
    AdInitializationOrder expected;
    bool refused;
  };
  const Case cases[] = {
      {161, AdInitializationOrder::Inter_Reward_Banner, false},
      {"Reward_Banner_Inter", AdInitializationOrder::Reward_Banner_Inter, false},
      {6, AdInitializationOrder::Banner_Inter_Reward, true},
      {7, AdInitializationOrder::Banner_Inter_Reward, true},
      {448, AdInitializationOrder::Banner_Inter_Reward, true},  // three 7 fields: index 3 every time
      {"Banner_Banner_Banner", AdInitializationOrder::Banner_Inter_Reward, true},
      {true, AdInitializationOrder::Banner_Inter_Reward, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    engine::LogCapture log;
    auto ads = AdSettings::FromJson({{"adInitializationOrder", c.value}}, "PlenaraSettings.json");
    // A refused order is not an error: the record is still returned, with the default in its
    // place.
    ASSERT_TRUE(ads) << ads.ErrorMessage();
    EXPECT_EQ(ads->adInitializationOrder, c.expected);
    // dump() keeps the quotes of a string value, so the message for the text case is expected to
    // contain them.
    EXPECT_EQ(log.Contains("[PLENARA][ERROR] PlenaraSettings.json: adInitializationOrder " + c.value.dump() +
                           " is not one of the six orders; using Banner_Inter_Reward (84)"),
              c.refused);
    // The highest valid index of a three-entry table is 2; it is checked for all three steps,
    // refused values included.
    for (int step = 0; step < 3; ++step) EXPECT_LE(CreationIndex(ads->adInitializationOrder, step), 2);
  }
}

TEST(AdSettingsRead, BadFieldsAreRefusedWithTheFileAndField) {
  // The last case differs from a real field by one letter's case, which shows that unknown names
  // are refused, not ignored.
  const std::pair<nlohmann::json, const char*> cases[] = {
      {{{"AOS_IS_AdUnitID", 5}}, "f.json: adSettings.AOS_IS_AdUnitID: must be a text"},
      {{{"initializeOnLoad", "yes"}}, "f.json: adSettings.initializeOnLoad: must be true or false"},
      {{{"interstitialInterval", -1}}, "f.json: adSettings.interstitialInterval: must be a number of seconds"},
      {{{"bannerPosition", 9}}, "f.json: adSettings.bannerPosition: must be a banner position from 0 to 8"},
      {{{"audioAdPosition", {{"audioAdLogoOffset", {1}}}}}, "f.json: adSettings.audioAdPosition: must be"},
      {{{"audioAdPosition", {{"audioAdLogoAnchor", 9}}}},
       "f.json: adSettings.audioAdPosition.audioAdLogoAnchor: must be"},
      {{{"audioAdPosition", {{"audioAdLogoSize", -1}}}}, "f.json: adSettings.audioAdPosition.audioAdLogoSize: must be"},
      {{{"AOS_IS_AdUnitId", "x"}}, "f.json: adSettings.AOS_IS_AdUnitId: is not a field of the ad settings"},
  };
  for (const auto& [json, message] : cases) {
    auto ads = AdSettings::FromJson(json, "f.json");
    ASSERT_FALSE(ads) << json.dump();
    // rfind at position 0 tests for a prefix, so a case may give just the start of a long message.
    EXPECT_EQ(ads.ErrorMessage().rfind(message, 0), 0u) << ads.ErrorMessage();
  }
}

TEST(AdSettingsRead, HeaderBiddingKeyNeedsTheAppIdAndTheTypesSlot) {
  AdSettings s;
  // The slot alone is not enough. With the app id it answers for its own type, and All stays false
  // although one type has a key.
  s.AOS_HB_IS_SlotID = "is";
  EXPECT_FALSE(s.HasHeaderBiddingKey(AdType::Interstitial));
  s.AOS_HB_AppID = "app";
  EXPECT_TRUE(s.HasHeaderBiddingKey(AdType::Interstitial));
  EXPECT_FALSE(s.HasHeaderBiddingKey(AdType::Rewarded));
  EXPECT_FALSE(s.HasHeaderBiddingKey(AdType::Banner));
  EXPECT_FALSE(s.HasHeaderBiddingKey(AdType::All));
}

TEST(PlenaraLoggerLevels, EachLevelWritesFromItsThresholdWithItsPrefix) {
  auto settings = std::make_unique<PlenaraSettings>();
  // SetInstance takes ownership; this pointer stays good until SetInstance(nullptr) below and lets
  // the loop change the level in place.
  PlenaraSettings* s = settings.get();
  PlenaraSettings::SetInstance(std::move(settings));
  const char* kLines[] = {"[PLENARA][ERROR] e", "[PLENARA][WARN] w", "[PLENARA][INFO] i", "[PLENARA][INFO] d"};
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(level);
    s->SetLogLevel(static_cast<LogLevel>(level));
    engine::LogCapture log;
    PlenaraLogger::Error("e");
    PlenaraLogger::Warn("w");
    PlenaraLogger::Info("i");
    PlenaraLogger::Debug("d");
    // Line i needs level i + 1: at level 2 the error and warning lines appear, the info and debug
    // lines do not.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(log.Contains(kLines[i]), level >= i + 1) << kLines[i];
  }
  PlenaraSettings::SetInstance(nullptr);
}

}  // namespace
}  // namespace Quorvel

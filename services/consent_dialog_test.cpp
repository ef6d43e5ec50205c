/*
 * Checks consent from the stored preferences through to the values the SDKs receive. The first
 * test is a table: each row prepares a record, runs the start-up and compares the privacy values,
 * SDK flags, dialog state and log. The second clicks through a refusal and then an acceptance in
 * one running scene. Both use a StartRig, whose folder holds the preferences file, and wait for
 * initialisation before reading SDK values.
 */
#include "services/consent_dialog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/click_by_name.h"
#include "sdk/social_sdk.h"
#include "services/consent_record.h"
#include "services/privacy.h"
#include "services/services_start_rig.h"

namespace Quorvel {
namespace {

using ads_test::StartRig;

// Replaces the whole file, so keys written earlier are gone. The temporary stream closes at the
// end of the statement, which puts the text on disk before the start-up reads it.
void WritePreferences(const StartRig& rig, const nlohmann::json& values) {
  std::ofstream(rig.folder / "preferences.json") << values.dump();
}

// The stored record, as the start-up reads it, decides every SDK's consent values and whether
// the dialog asks.
TEST(ConsentRecord, TheStoredRecordDecidesTheConsentValuesAndTheDialog) {
  struct Row {
    const char* name;
    int record;  // -1 none, 1 accepted, 0 refused, 2 damaged TC string, 3 gdprApplies as text
    bool consent;
    int gdprApplies;
    bool hasTcString;
    bool dialog;
    const char* warning;
  };
  // Damaged records give no consent and reopen the dialog, yet hasTcString stays true for them:
  // the text is present even when the record is unusable.
  const Row rows[] = {
      {"none", -1, false, 0, false, true, nullptr},
      {"accepted", 1, true, 1, true, false, nullptr},
      {"refused", 0, false, 1, true, false, nullptr},
      {"damaged TC string", 2, false, 1, true, true, "consent record damaged: the TC string holds a character"},
      {"gdprApplies as text", 3, false, 0, true, true, "preference \"IABTCF_gdprApplies\" is not an integer"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartRig rig;
    if (row.record == 0 || row.record == 1) {
      // The stamp is in tenths of a second, so 17000000000 means 1.7 billion seconds after 1970. A
      // fixed value keeps the rows independent of the clock.
      ASSERT_TRUE(ConsentRecord::Write(row.record == 1, 17000000000));
    }
    if (row.record == 2) WritePreferences(rig, {{"IABTCF_gdprApplies", 1}, {"IABTCF_TCString", "C*damaged*"}});
    if (row.record == 3) {
      // A valid record is written first to obtain a TC string that decodes; the file is then
      // rewritten with gdprApplies as text, which leaves that type as the one fault.
      ASSERT_TRUE(ConsentRecord::Write(true, 17000000000));
      const std::string text = Privacy::TCString();
      WritePreferences(rig, {{"IABTCF_gdprApplies", "1"}, {"IABTCF_TCString", text}});
    }
    // The record must be in place by now, because the start-up takes its consent values from it.
    Plenara::AfterSceneLoad();
    ConsentDialog& dialog = ConsentDialog::Create(rig.Scene());
    dialog.AfterSceneLoad();
    ASSERT_TRUE(rig.UntilInitialized());
    EXPECT_EQ(Privacy::HAS_ATT_CONSENT, row.consent);
    // The third character changes from N to Y without consent, in step with DoNotSell below.
    EXPECT_EQ(Privacy::CCPA_STRING, row.consent ? "1YNN" : "1YYN");
    EXPECT_EQ(rig.ads->sdk->HasUserConsent(), row.consent);
    EXPECT_EQ(rig.ads->sdk->DoNotSell(), !row.consent);
    EXPECT_FALSE(rig.ads->sdk->IsAgeRestrictedUser());
    const sdk::DataProcessingOptions& options = sdk::SocialSdk::Instance()->Options();
    EXPECT_EQ(options.options, row.consent ? std::vector<std::string>{} : std::vector<std::string>{"LDU"});
    EXPECT_EQ(options.country, 0);
    EXPECT_EQ(options.state, 0);
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), row.gdprApplies);
    EXPECT_EQ(!Privacy::TCString().empty(), row.hasTcString);
    EXPECT_EQ(dialog.IsShowing(), row.dialog);
    if (row.warning) {
      EXPECT_TRUE(rig.ads->Logged(row.warning)) << rig.ads->log;
    }
  }
}

// An answer is written as the TCF record and reaches the SDKs at once; the Privacy button
// reopens the dialog, and Esc does not close it.
TEST(ConsentDialog, AnAnswerIsWrittenAndReachesTheSdksAtOnce) {
  StartRig rig;
  engine::Scene& scene = rig.Scene();
  Plenara::AfterSceneLoad();
  ConsentDialog& dialog = ConsentDialog::Create(scene);
  dialog.AfterSceneLoad();
  ASSERT_TRUE(rig.UntilInitialized());
  ASSERT_TRUE(dialog.IsShowing());
  int closed = 0;
  // The subscription lives in this variable; dropping it would end the counting.
  auto closing = dialog.onClosed.ConnectScoped([&] { ++closed; });
  EXPECT_EQ(engine::ui::ClickByName(scene, ConsentDialog::kRefuseButton), engine::ui::ClickResult::Clicked);
  EXPECT_FALSE(dialog.IsShowing());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ConsentRecord::Read().state, ConsentState::Refused);
  // Stays 1 after a refusal, because Write stores 1 for both answers; the refusal itself is in the
  // TC string.
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
  EXPECT_FALSE(rig.ads->sdk->HasUserConsent());

  EXPECT_EQ(engine::ui::ClickByName(scene, ConsentDialog::kPrivacyButton), engine::ui::ClickResult::Clicked);
  EXPECT_TRUE(dialog.IsShowing());
  scene.GetInput().QueueKey(engine::keys::Escape, true);
  // Gives the queued key a few frames to be handled, so the check below would notice a dialog that
  // closed on it.
  scene.Step(3);
  EXPECT_TRUE(dialog.IsShowing());
  EXPECT_EQ(engine::ui::ClickByName(scene, ConsentDialog::kAcceptButton), engine::ui::ClickResult::Clicked);
  EXPECT_TRUE(Privacy::HAS_ATT_CONSENT);
  EXPECT_EQ(Privacy::CCPA_STRING, "1YNN");
  EXPECT_TRUE(rig.ads->sdk->HasUserConsent());
  EXPECT_FALSE(rig.ads->sdk->DoNotSell());
  EXPECT_TRUE(sdk::SocialSdk::Instance()->Options().options.empty());
  // Read from disk, not through the preferences object, to show that the answer was really saved.
  // Eleven ones stand for the eleven purposes.
  const auto prefs = nlohmann::json::parse(std::ifstream(rig.folder / "preferences.json"));
  EXPECT_EQ(prefs["IABTCF_PurposeConsents"], "11111111111");
  EXPECT_EQ(prefs["IABTCF_gdprApplies"], 1);
}

TEST(Privacy, OpenAppSettingsDoesNothingAndSaysSo) {
  StartRig rig;
  Privacy::OpenAppSettings();
  EXPECT_TRUE(rig.ads->Logged("OpenAppSettings does nothing on this platform"));
}

}  // namespace
}  // namespace Quorvel

#include "services/privacy.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scratch_folder.h"

namespace Quorvel {
namespace {

// The consent keys come from the device's preferences on every read; absent keys read 0 and "",
// and a key of the wrong kind reads as absent with a warning.
TEST(PrivacyValues, ConsentKeysAreReadFromThePreferencesOnEveryUse) {
  engine::ScratchFolder folder;
  const std::string previous = engine::PersistentDataPath();
  engine::SetPersistentDataPath(folder.Path().string());
  Privacy::Reset();
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
  EXPECT_EQ(Privacy::TCString(), "");
  EXPECT_FALSE(Privacy::HAS_ATT_CONSENT);  // no answer is no consent
  EXPECT_EQ(Privacy::CCPA_STRING, "");
  auto prefs = engine::Preferences::Load(folder / std::string(engine::Preferences::kFileName));
  ASSERT_TRUE(prefs.SetInt("IABTCF_gdprApplies", 1));
  ASSERT_TRUE(prefs.SetString("IABTCF_TCString", "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA"));
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
  EXPECT_EQ(Privacy::TCString(), "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA");
  ASSERT_TRUE(prefs.SetString("IABTCF_gdprApplies", "1"));
  ASSERT_TRUE(prefs.SetInt("IABTCF_TCString", 7));
  engine::LogCapture warnings;
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
  EXPECT_EQ(Privacy::TCString(), "");
  EXPECT_NE(warnings.Text().find("preference \"IABTCF_gdprApplies\" is not an integer; read as absent"),
            std::string::npos)
      << warnings.Text();
  EXPECT_NE(warnings.Text().find("preference \"IABTCF_TCString\" is not a string; read as absent"), std::string::npos)
      << warnings.Text();
  engine::SetPersistentDataPath(previous);
}

}  // namespace
}  // namespace Quorvel

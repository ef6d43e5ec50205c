#include "services/privacy.h"

#include <gtest/gtest.h>

#include "engine/platform/persistent_data.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scratch_folder.h"

namespace Quorvel {
namespace {

// The consent keys come from the device's preferences on every read; absent keys read 0 and "".
TEST(PrivacyValues, ConsentKeysAreReadFromThePreferencesOnEveryUse) {
  engine::ScratchFolder folder;
  const std::string previous = engine::PersistentDataPath();
  engine::SetPersistentDataPath(folder.Path().string());
  Privacy::Reset();
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
  EXPECT_EQ(Privacy::TCString(), "");
  EXPECT_TRUE(Privacy::HAS_ATT_CONSENT);
  EXPECT_EQ(Privacy::CCPA_STRING, "");
  auto prefs = engine::Preferences::Load(folder / std::string(engine::Preferences::kFileName));
  ASSERT_TRUE(prefs.SetInt("IABTCF_gdprApplies", 1));
  ASSERT_TRUE(prefs.SetString("IABTCF_TCString", "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA"));
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
  EXPECT_EQ(Privacy::TCString(), "CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA");
  engine::SetPersistentDataPath(previous);
}

}  // namespace
}  // namespace Quorvel

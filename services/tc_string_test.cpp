#include "services/tc_string.h"

#include <gtest/gtest.h>

namespace Quorvel {
namespace {

// Our strings decode to what was written, and a string written by a consent platform elsewhere
// reads too (the published example of the core segment with vendor sections).
TEST(TcString, RoundTripsAndReadsAForeignString) {
  TcCore core;
  core.created = core.lastUpdated = 17671234560;
  core.cmpId = 1;
  core.cmpVersion = 1;
  core.consentScreen = 1;
  core.vendorListVersion = 1;
  core.tcfPolicyVersion = 4;
  for (int p : {1, 3, 4, 7}) core.purposesConsent[p - 1] = true;
  const std::string text = EncodeTcString(core);
  EXPECT_EQ(text.rfind('C', 0), 0u);  // version 2 begins every core segment with 'C'
  auto back = DecodeTcString(text +
                             ".IFoEUQQgAIQwgIwQABAEAAAAOIAACAIAAAAQAIAgEAACEAAAAAgAQBAAAAAAAGBAAgAAAAAAAFAAECAAAgAAQARA"
                             "EQAAAAAJAAIAAgAAAYQEAAAQmAgBC3ZAYzUw");
  ASSERT_TRUE(back) << back.ErrorMessage();
  EXPECT_EQ(back->created, core.created);
  EXPECT_EQ(back->cmpId, 1);
  EXPECT_EQ(back->consentLanguage, "EN");
  EXPECT_EQ(back->tcfPolicyVersion, 4);
  EXPECT_EQ(back->purposesConsent, core.purposesConsent);
  EXPECT_TRUE(back->Consents(3));
  EXPECT_FALSE(back->Consents(2));

  auto foreign = DecodeTcString("COvFyGBOvFyGBAbAAAENAPCAAOAAAAAAAAAAAEEUACCKAAA");
  ASSERT_TRUE(foreign) << foreign.ErrorMessage();
  EXPECT_EQ(foreign->consentLanguage, "EN");
}

TEST(TcString, DamagedTextIsRefusedWithTheReason) {
  const std::pair<const char*, const char*> rows[] = {
      {"", "empty"},
      {"CQv1EtOQv1Et!ABABBENABEgAP_gAAAAAAAAAAAAAAAA", "outside base64url"},
      {"CQv1EtOQv1EtOABABBENAB", "too short"},
      {"BQv1EtOQv1EtOABABBENABEgAP_gAAAAAAAAAAAAAAAA", "not of version 2"},
  };
  for (const auto& [text, reason] : rows) {
    SCOPED_TRACE(text);
    auto r = DecodeTcString(text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.ErrorMessage().find(reason), std::string::npos) << r.ErrorMessage();
  }
}

}  // namespace
}  // namespace Quorvel

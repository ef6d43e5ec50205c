/*
 * Checks the form rules of each key role one at a time, then the whole load with a real keys file
 * and a fixed environment. Both tests also make sure that no message or log text gives away part
 * of a key. The keys are static and outlive a test, so the loading test clears them at its end.
 */
#include "services/keys.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/platform/scratch_folder.h"
#include "services/services_start_rig.h"

namespace Quorvel {
namespace {

using ads_test::kAttributionApiKey;
using ads_test::kAttributionSecret;
using ads_test::kMediationKey;

// No eight characters in a row of the value appear in the message.
bool QuotesPartOf(const std::string& message, const std::string& value) {
  // Adding 8 to i, rather than subtracting it from the size, avoids unsigned wrap-around: a value
  // shorter than eight characters skips the loop and counts as not quoted.
  for (std::size_t i = 0; i + 8 <= value.size(); ++i)
    if (message.find(value.substr(i, 8)) != std::string::npos) return true;
  return false;
}

TEST(Keys, EachKeyIsCheckedForItsRoleFormAndLength) {
  const std::string mediation = kMediationKey;
  struct Row {
    KeyRole role;
    std::string value;
    const char* rule;  // nullptr: accepted
  };
  // Each bad value is built to break the rule it names and pass the checks before it. Dropping one
  // character of the mediation key and adding "=" keeps the length at 86, so only the character
  // rule can refuse it; "abcdefghi_0123abc" has valid characters but is 17 long.
  const Row rows[] = {
      {KeyRole::Mediation, mediation, nullptr},
      {KeyRole::Mediation, mediation.substr(1), "must be 86 characters long"},
      {KeyRole::Mediation, mediation + "x", "must be 86 characters long"},
      {KeyRole::Mediation, mediation.substr(1) + "=", "must hold only letters, digits, '-' and '_'"},
      {KeyRole::Mediation, kAttributionSecret, "must be 86 characters long"},
      {KeyRole::AttributionApi, kAttributionApiKey, nullptr},
      {KeyRole::AttributionApi, "abcdefghi_0123abc", "must be 18 characters long"},
      {KeyRole::AttributionApi, "abcdefgh1_0123abcd", "must begin with nine lower-case letters"},
      {KeyRole::AttributionApi, "Abcdefghi_0123abcd", "must begin with nine lower-case letters"},
      {KeyRole::AttributionApi, "abcdefghi-0123abcd", "must have '_' as its tenth character"},
      {KeyRole::AttributionApi, "abcdefghi_0123abcg", "must end with eight lower-case hexadecimal digits"},
      {KeyRole::AttributionApi, "abcdefghi_0123ABCD", "must end with eight lower-case hexadecimal digits"},
      {KeyRole::AttributionApi, kAttributionSecret, "must be 18 characters long"},
      {KeyRole::AttributionSecret, kAttributionSecret, nullptr},
      {KeyRole::AttributionSecret, "0123456789abcdef0123456789abcde", "must be 32 characters long"},
      {KeyRole::AttributionSecret, "0123456789abcdef0123456789abcdeF", "must hold only lower-case hexadecimal"},
      {KeyRole::AttributionSecret, "0123456789abcdef0123456789abcdeg", "must hold only lower-case hexadecimal"},
      {KeyRole::AttributionSecret, kAttributionApiKey, "must be 32 characters long"},
      {KeyRole::AttributionSecret, mediation, "must be 32 characters long"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const engine::Status s = Keys::Check(row.role, row.value);
    if (!row.rule) {
      EXPECT_TRUE(s);
      continue;
    }
    ASSERT_FALSE(s);
    // rfind with position 0 looks only at the start of the text, so this is a prefix test.
    EXPECT_EQ(s.ErrorMessage().rfind(std::string(Keys::RoleName(row.role)) + " refused: it ", 0), 0u)
        << s.ErrorMessage();
    // The row may hold just part of the rule, as the attribution API length message goes on with a
    // description in brackets.
    EXPECT_NE(s.ErrorMessage().find(row.rule), std::string::npos) << s.ErrorMessage();
    EXPECT_FALSE(QuotesPartOf(s.ErrorMessage(), row.value)) << s.ErrorMessage();
  }
}

// The keys file gives development keys; a variable of the same name wins; a bad one is left out
// and logged by role, without its value.
TEST(Keys, TheEnvironmentOverridesTheFileAndABadKeyIsLeftOut) {
  engine::ScratchFolder content;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(content / "keys.json") << nlohmann::json{
      {"PLENARA_MEDIATION_KEY", kMediationKey},
      {"PLENARA_ATTRIBUTION_API_KEY", kAttributionApiKey},
      {"PLENARA_ATTRIBUTION_SECRET_KEY",
       kAttributionSecret}}.dump();
  auto resources = engine::Resources::Find(content.Path().string());
  ASSERT_TRUE(resources) << resources.ErrorMessage();
  const std::string otherApi = "zyxwvutsr_89abcdef";
  // It has the right 32 characters but upper-case letters, so the load gets past the length check
  // and fails on the digits.
  const std::string badSecret = "0123456789ABCDEF0123456789ABCDEF";
  engine::LogCapture log;
  // One refusal: the mediation key comes from the file, the API key from the environment, and the
  // bad secret hides the good one in the file instead of falling back to it.
  EXPECT_EQ(Keys::Load(*resources, engine::FixedEnvironment({{"PLENARA_ATTRIBUTION_API_KEY", otherApi},
                                                             {"PLENARA_ATTRIBUTION_SECRET_KEY", badSecret}})),
            1);
  EXPECT_EQ(Keys::PLENARA_MEDIATION_KEY, kMediationKey);
  EXPECT_EQ(Keys::PLENARA_ATTRIBUTION_API_KEY, otherApi);
  EXPECT_EQ(Keys::PLENARA_ATTRIBUTION_SECRET_KEY, "");
  EXPECT_TRUE(
      log.Contains("attribution secret key refused: it must hold only lower-case hexadecimal digits (from "
                   "PLENARA_ATTRIBUTION_SECRET_KEY)"))
      << log.Text();
  EXPECT_FALSE(QuotesPartOf(log.Text(), badSecret));
  EXPECT_FALSE(QuotesPartOf(log.Text(), otherApi));
  EXPECT_FALSE(QuotesPartOf(log.Text(), kMediationKey));
  // With no variables set, the same file supplies all three keys, which shows that the earlier
  // refusal left nothing behind.
  EXPECT_EQ(Keys::Load(*resources, engine::FixedEnvironment({})), 0);
  EXPECT_EQ(Keys::PLENARA_ATTRIBUTION_SECRET_KEY, kAttributionSecret);
  // Without file or variables all three keys are missing, and each one counts.
  std::filesystem::remove(content / "keys.json");
  EXPECT_EQ(Keys::Load(*resources, engine::FixedEnvironment({})), 3);
  EXPECT_TRUE(log.Contains("mediation SDK key missing: put it in keys.json or set PLENARA_MEDIATION_KEY"));
  Keys::Clear();
}

}  // namespace
}  // namespace Quorvel

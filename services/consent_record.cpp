/*
 * Converts between the player's yes or no and the TCF keys in the device's preferences. Read sorts
 * the stored keys into one of four states and logs the reason for a damaged one, while Write
 * builds a full TC string that Read can decode again. Nothing is cached, so each Read reflects
 * what is stored at that moment.
 */
#include "services/consent_record.h"

#include <chrono>

#include "sdk/device_bridge.h"
#include "services/plenara_logger.h"
#include "services/tc_string.h"

namespace Quorvel {
namespace {

constexpr int kCmpId = 1;
constexpr int kCmpVersion = 1;
constexpr int kVendorListVersion = 1;
constexpr int kPolicyVersion = 4;
constexpr int kTrackingPurposes[] = {1, 3, 4};

}  // namespace

const char* ToString(ConsentState state) {
  switch (state) {
    case ConsentState::Absent:
      return "absent";
    case ConsentState::Accepted:
      return "accepted";
    case ConsentState::Refused:
      return "refused";
    // Leaves the switch, so Damaged shares the final return with values outside the enum.
    case ConsentState::Damaged:
      break;
  }
  return "damaged";
}

ConsentRecord ConsentRecord::Read() {
  const sdk::SharedPreferences prefs = sdk::GetDefaultSharedPreferences(sdk::CurrentActivity());
  const std::string text = prefs.getString(kTcString, "");
  constexpr std::int32_t kNotAnInt = -1;
  const std::int32_t applies = prefs.getInt(kGdprApplies, kNotAnInt);
  // Absent means that neither key gave a value: a first start, so no warning is logged. With just
  // one of them usable the record counts as damaged.
  if (text.empty() && applies == kNotAnInt) return {ConsentState::Absent};
  if (text.empty()) {
    PlenaraLogger::Warn("consent record damaged: ", kTcString, " is missing; asking again");
    return {ConsentState::Damaged};
  }
  if (applies == kNotAnInt) {
    PlenaraLogger::Warn("consent record damaged: ", kGdprApplies, " is not an integer; asking again");
    return {ConsentState::Damaged};
  }
  auto core = DecodeTcString(text);
  if (!core) {
    PlenaraLogger::Warn("consent record damaged: ", core.ErrorMessage(), "; asking again");
    return {ConsentState::Damaged};
  }
  // One missing purpose is enough for a refusal: consent to 1 and 3 without 4 gives Refused.
  for (int purpose : kTrackingPurposes)
    if (!core->Consents(purpose)) return {ConsentState::Refused};
  return {ConsentState::Accepted};
}

engine::Status ConsentRecord::Write(bool accepted, std::int64_t deciseconds) {
  TcCore core;
  core.created = core.lastUpdated = deciseconds;
  core.cmpId = kCmpId;
  core.cmpVersion = kCmpVersion;
  core.consentScreen = 1;
  core.vendorListVersion = kVendorListVersion;
  core.tcfPolicyVersion = kPolicyVersion;
  std::string purposes;
  for (int p = 1; p <= kPurposes; ++p) {
    // Purposes count from 1 and the array from 0, so purpose 11 lands at index 10. The text gets
    // the same answers, eleven ones or eleven zeros.
    core.purposesConsent[p - 1] = accepted;
    purposes += accepted ? '1' : '0';
  }
  sdk::SharedPreferences prefs = sdk::GetDefaultSharedPreferences(sdk::CurrentActivity());
  // Each write stops the sequence on failure. If the first succeeds and the second fails on a new
  // device, Read finds no TC string and reports Damaged, so the player is asked again.
  if (auto s = prefs.putInt(kGdprApplies, 1); !s) return s;
  if (auto s = prefs.putString(kTcString, EncodeTcString(core)); !s) return s;
  return prefs.putString(kPurposeConsents, purposes);
}

}  // namespace Quorvel

namespace Quorvel {

engine::Status ConsentRecord::WriteNow(bool accepted) {
  using namespace std::chrono;
  // Milliseconds divided by 100 give tenths of a second: 1234 ms becomes 12.
  return Write(accepted, duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 100);
}

}  // namespace Quorvel

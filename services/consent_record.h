#pragma once
// The player's consent as the ad SDKs read it: the TCF keys in the device's default preferences.
// Our consent dialog writes them; a record counts only when "IABTCF_gdprApplies" is an integer
// and "IABTCF_TCString" decodes. Tracking consent needs purposes 1, 3 and 4 (store and read on
// the device, build a personalised ads profile, use it to choose ads).
#include <cstdint>
#include <string>

#include "engine/result.h"

namespace Quorvel {

enum class ConsentState { Absent, Accepted, Refused, Damaged };

struct ConsentRecord {
  static constexpr const char* kGdprApplies = "IABTCF_gdprApplies";
  static constexpr const char* kTcString = "IABTCF_TCString";
  static constexpr const char* kPurposeConsents = "IABTCF_PurposeConsents";
  static constexpr int kPurposes = 11;

  ConsentState state = ConsentState::Absent;

  /// The record's tracking consent: only an accepted, readable record gives it.
  bool HasTrackingConsent() const { return state == ConsentState::Accepted; }
  /// Absent or damaged: the dialog asks.
  bool NeedsAnswer() const { return state == ConsentState::Absent || state == ConsentState::Damaged; }

  /// Reads the record afresh; a damaged one is logged as a warning.
  static ConsentRecord Read();
  /// Writes the answer as a full record, stamped `deciseconds` since 1970.
  static engine::Status Write(bool accepted, std::int64_t deciseconds);
  /// Write, stamped with the wall clock.
  static engine::Status WriteNow(bool accepted);
};

const char* ToString(ConsentState state);

}  // namespace Quorvel

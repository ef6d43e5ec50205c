#pragma once
// The core segment of a TCF v2 consent string ("TC string"): the fields our consent dialog
// writes, packed big-endian into bits and written as unpadded base64url. Decoding reads the
// first segment only (others follow a '.') and checks its version and length.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace Quorvel {

struct TcCore {
  std::int64_t created = 0;  ///< deciseconds since 1970
  std::int64_t lastUpdated = 0;
  int cmpId = 0;
  int cmpVersion = 0;
  int consentScreen = 0;
  std::string consentLanguage = "EN";
  int vendorListVersion = 0;
  int tcfPolicyVersion = 0;
  bool isServiceSpecific = true;
  std::bitset<24> purposesConsent;  ///< bit n-1 is purpose n
  std::string publisherCC = "AA";

  bool Consents(int purpose) const { return purpose >= 1 && purpose <= 24 && purposesConsent[purpose - 1]; }
};

/// The core segment of `core`, without vendors or publisher restrictions.
std::string EncodeTcString(const TcCore& core);
/// The core segment's fields; an error says why the text is not a TC string.
engine::Result<TcCore> DecodeTcString(std::string_view text);

}  // namespace Quorvel

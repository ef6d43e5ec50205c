/*
 * Searches kAdErrorCodes from either side, matching names exactly; a code without an entry gives
 * "unknown" and 0, an unlisted name gives nullopt.
 */
#include "sdk/ad_error_code.h"

namespace sdk {

std::string_view AdErrorCodeName(AdErrorCode code) {
  for (const auto& e : kAdErrorCodes) {
    if (e.code == code) return e.name;
  }
  return "unknown";
}

int AdErrorCodeNumber(AdErrorCode code) {
  for (const auto& e : kAdErrorCodes) {
    if (e.code == code) return e.number;
  }
  return 0;
}

std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name) {
  for (const auto& e : kAdErrorCodes) {
    if (e.name == name) return e.code;
  }
  return std::nullopt;
}

}  // namespace sdk

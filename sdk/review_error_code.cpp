#include "sdk/review_error_code.h"

#include <array>

namespace sdk {
namespace {

struct Names {
  ReviewErrorCode code;
  std::string_view member;
  std::string_view file;
};

constexpr std::array<Names, 6> kNames{{
    {ReviewErrorCode::NoError, "NoError", ""},
    {ReviewErrorCode::ServiceUnavailable, "ServiceUnavailable", "service-unavailable"},
    {ReviewErrorCode::NetworkError, "NetworkError", "network-error"},
    {ReviewErrorCode::StoreNotInstalled, "StoreNotInstalled", "store-not-installed"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest", "invalid-request"},
    {ReviewErrorCode::InternalError, "InternalError", "internal-error"},
}};

}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) { return kNames[static_cast<int>(code)].member; }

std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view text) {
  for (const Names& n : kNames) {
    if (!n.file.empty() && n.file == text) return n.code;
  }
  return std::nullopt;
}

}  // namespace sdk

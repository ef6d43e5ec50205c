#pragma once
// How a simulated store review operation can end. The services log the member's name; the
// simulation file names them in lower case with dashes ("network-error").
#include <optional>
#include <string_view>

namespace sdk {

enum class ReviewErrorCode {
  NoError,
  ServiceUnavailable,
  NetworkError,
  StoreNotInstalled,
  InvalidRequest,
  InternalError
};

/// "NoError", "NetworkError", ...
std::string_view ReviewErrorCodeName(ReviewErrorCode code);
/// "network-error" and the like; nothing for an unknown name (or "no-error", which is not a failure).
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view text);

}  // namespace sdk

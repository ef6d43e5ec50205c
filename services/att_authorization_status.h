#pragma once
#include <cstdint>

namespace Quorvel {

/// The player's answer about tracking.
enum class AttAuthorizationStatus : std::int32_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

}  // namespace Quorvel

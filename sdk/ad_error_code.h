#pragma once
// Why the simulated mediation SDK failed a load or a show: one table of names (as written in
// content/sdk_sim.json) and the numbers the SDK reports.
#include <optional>
#include <string_view>

namespace sdk {

enum class AdErrorCode { NoFill, NetworkError, Timeout, InternalError, NotReady, AlreadyShowing };

struct AdErrorCodeEntry {
  AdErrorCode code;
  std::string_view name;
  int number;
};

inline constexpr AdErrorCodeEntry kAdErrorCodes[] = {
    {AdErrorCode::NoFill, "no-fill", 204},     {AdErrorCode::NetworkError, "network-error", -1000},
    {AdErrorCode::Timeout, "timeout", -1001},  {AdErrorCode::InternalError, "internal-error", -1},
    {AdErrorCode::NotReady, "not-ready", -24}, {AdErrorCode::AlreadyShowing, "already-showing", -23},
};

std::string_view AdErrorCodeName(AdErrorCode code);
int AdErrorCodeNumber(AdErrorCode code);
/// The code of a table name, or nothing.
std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name);

}  // namespace sdk

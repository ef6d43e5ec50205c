/*
 * Cuts the id out of an Android store link; a link ending in "?id=" gives an empty string.
 */
#include "services/video_and_url.h"

namespace Quorvel {

std::optional<std::string> VideoAndUrl::bundleID() const {
  constexpr std::string_view kId = "?id=";
  const auto at = androidUrl.find(kId);
  if (at == std::string::npos) return std::nullopt;
  return androidUrl.substr(at + kId.size());
}

}  // namespace Quorvel

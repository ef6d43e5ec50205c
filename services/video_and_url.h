#pragma once
// One cross-promoted game: its video, its weight among the others and its store pages.
#include <optional>
#include <string>

#include "engine/platform/video_player.h"

namespace Quorvel {

struct VideoAndUrl {
  std::string name;  ///< shown in log lines
  std::optional<engine::VideoClip> videoClip;
  float weight = 1.0f;  ///< relative chance of being shown
  std::string iosUrl;
  std::string androidUrl;
  /// The still shown while the clip is not playing (a content picture); may be empty.
  std::string poster;

  /// The store page on this platform.
  const std::string& url() const { return androidUrl; }
  /// The text after the first "?id=" of the store page, or nothing without one.
  std::optional<std::string> bundleID() const;
};

}  // namespace Quorvel

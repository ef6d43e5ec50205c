#pragma once
// The cross-promotion list: the resource "VideoList" (VideoList.json in the content):
//   {"type": "CPVideoList", "list": [{"name": ..., "video": {"source": ..., "duration": s},
//     "weight": 1, "iosUrl": ..., "androidUrl": ..., "poster": ...}, ...]}
// A malformed file or entry is refused whole, with the file, the entry and the reason; what the
// entries mean (an empty address, a bad weight) is judged by the button that shows them.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/result.h"
#include "services/video_and_url.h"

namespace Quorvel {

struct CPVideoList {
  static constexpr std::string_view kResourcePath = "VideoList";

  std::vector<VideoAndUrl> list;

  std::size_t count() const { return list.size(); }
  VideoAndUrl& operator[](std::size_t i) { return list[i]; }
  const VideoAndUrl& operator[](std::size_t i) const { return list[i]; }

  static engine::Result<CPVideoList> FromJson(const nlohmann::json& json, std::string_view source);
  static engine::Result<CPVideoList> Load(const engine::Resources& resources);
};

}  // namespace Quorvel

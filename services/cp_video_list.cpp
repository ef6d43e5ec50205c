/*
 * Turns the promotion list's JSON into entries and stops at the first fault. Load fetches the
 * resource and hands it to FromJson, which passes each element to Entry, which reads its plain
 * text fields through Text. The location is extended on the way down, so a message can read
 * "VideoList.json: list[2].weight: must be a number". A failure returns no list at all, even when
 * earlier entries were read without fault.
 */
#include "services/cp_video_list.h"

#include <limits>
#include <string>

namespace Quorvel {
namespace {

using nlohmann::json;

// A missing key succeeds and leaves out as it was, so the field keeps its default. A key that is
// present but null is refused, because null is not a string.
engine::Status Text(const json& entry, const char* key, std::string& out, const std::string& where) {
  if (!entry.contains(key)) return engine::Success();
  if (!entry[key].is_string()) return engine::Fail(where + "." + key + ": must be a text");
  out = entry[key].get<std::string>();
  return engine::Success();
}

engine::Result<VideoAndUrl> Entry(const json& entry, const std::string& where) {
  if (!entry.is_object()) return engine::Fail(where + ": must be an object");
  // Unknown keys are looked for first, so a misspelt optional field is reported instead of being
  // taken for an absent one.
  for (const auto& [key, value] : entry.items()) {
    if (key != "name" && key != "video" && key != "weight" && key != "iosUrl" && key != "androidUrl" && key != "poster")
      return engine::Fail(where + "." + key + ": is not a known field");
  }
  VideoAndUrl v;
  for (auto [key, out] : {std::pair{"name", &v.name}, std::pair{"iosUrl", &v.iosUrl},
                          std::pair{"androidUrl", &v.androidUrl}, std::pair{"poster", &v.poster}}) {
    if (auto ok = Text(entry, key, *out, where); !ok) return engine::Fail(ok.ErrorMessage());
  }
  if (entry.contains("weight")) {
    // A weight JSON cannot hold (NaN, infinities) arrives as null; the button drops it as it
    // drops a negative one.
    const json& w = entry["weight"];
    if (w.is_null())
      v.weight = std::numeric_limits<float>::quiet_NaN();
    else if (w.is_number())
      v.weight = w.get<float>();
    else
      return engine::Fail(where + ".weight: must be a number");
  }
  // A missing or null video is accepted here and leaves videoClip empty.
  if (entry.contains("video") && !entry["video"].is_null()) {
    const json& clip = entry["video"];
    // The order of the tests matters: indexing a const JSON object with a key it lacks is
    // undefined, so contains() must come before each lookup.
    if (!clip.is_object() || !clip.contains("source") || !clip["source"].is_string() || !clip.contains("duration") ||
        !clip["duration"].is_number())
      return engine::Fail(where + ".video: must be {\"source\": text, \"duration\": seconds}");
    // The clip takes the entry's name, so the text fields have to be read before this point.
    v.videoClip = engine::VideoClip{v.name, clip["source"].get<std::string>(), clip["duration"].get<double>()};
  }
  return v;
}

}  // namespace

// Only "list" is looked at; other keys at the root, such as "type", are ignored. An empty array
// gives an empty list, not an error.
engine::Result<CPVideoList> CPVideoList::FromJson(const json& root, std::string_view source) {
  const std::string file(source);
  if (!root.is_object() || !root.contains("list") || !root["list"].is_array())
    return engine::Fail(file + ": expected an object with a \"list\" of entries");
  CPVideoList out;
  for (std::size_t i = 0; i < root["list"].size(); ++i) {
    auto entry = Entry(root["list"][i], file + ": list[" + std::to_string(i) + "]");
    if (!entry) return engine::Fail(entry.ErrorMessage());
    out.list.push_back(std::move(*entry));
  }
  return out;
}

engine::Result<CPVideoList> CPVideoList::Load(const engine::Resources& resources) {
  auto json = resources.LoadJson(kResourcePath);
  if (!json) return engine::Fail(json.ErrorMessage());
  // The resource path carries no extension, so it is added here for the error messages to name the
  // actual file.
  return FromJson(*json, std::string(kResourcePath) + ".json");
}

}  // namespace Quorvel

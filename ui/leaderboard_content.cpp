/*
 * Reads the leaderboard's JSON in two steps, first the main file with its curves and values, then
 * the name file that it points to. Each step checks the shape of the data before using it and
 * returns at the first problem. The shared Data::allNicks is touched last, so a failed load leaves
 * it as it was.
 */
#include "ui/leaderboard_content.h"

#include <limits>

#include "ui/leaderboard_data.h"

namespace Orvik::UI::Leaderboard {

namespace {

engine::Result<std::vector<NickList>> ReadNicks(const engine::Resources& resources, const std::string& file) {
  auto json = resources.LoadJson(file);
  if (!json) return engine::Fail(json.ErrorMessage());
  // The contains check comes first because operator[] on a missing key would insert a null. The
  // pointer refers into json, which has to live as long as the loop below.
  const nlohmann::json* lists = json->is_object() && json->contains("allNicks") ? &(*json)["allNicks"] : nullptr;
  if (!lists || !lists->is_array() || lists->empty())
    return engine::Fail(file + ": \"allNicks\" is not a list of keys");
  std::vector<NickList> out;
  for (const nlohmann::json& entry : *lists) {
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("names") ||
        !entry["names"].is_array()) {
      return engine::Fail(file + ": every entry of \"allNicks\" needs a \"key\" and a list of \"names\"");
    }
    NickList list{entry["key"].get<std::string>(), {}};
    for (const nlohmann::json& name : entry["names"]) {
      if (!name.is_string() || name.get<std::string>().empty()) {
        return engine::Fail(file + ": key \"" + list.key + "\" holds a name that is not a non-empty text");
      }
      list.names.push_back(name.get<std::string>());
    }
    // A row draws a key first, then a name under it: an empty list would leave it nothing.
    if (list.names.empty()) return engine::Fail(file + ": key \"" + list.key + "\" has no names");
    out.push_back(std::move(list));
  }
  return out;
}

}  // namespace

engine::Result<LeaderboardContent> LoadLeaderboardContent(const engine::Resources& resources) {
  const std::string file = kLeaderboardContent;
  auto json = resources.LoadJson(file);
  if (!json) return engine::Fail(json.ErrorMessage());
  if (!json->is_object()) return engine::Fail(file + ": the top level is not an object");
  LeaderboardContent content;
  for (auto [name, curve] :
       {std::pair{"ScoreCurve", &content.ScoreCurve}, std::pair{"slideAnim", &content.slideAnim}}) {
    if (!json->contains(name)) return engine::Fail(file + ": \"" + name + "\" is missing");
    auto read = CurveFromJson((*json)[name], file + " " + name);
    if (!read) return engine::Fail(read.ErrorMessage());
    *curve = std::move(*read);
  }
  // A file without "values" is accepted and gives an empty list, whereas a missing "nicks" becomes
  // null below and fails its string check.
  const nlohmann::json& values = json->value("values", nlohmann::json::object());
  if (!values.is_object()) return engine::Fail(file + ": \"values\" is not an object");
  for (const auto& [id, v] : values.items()) {
    // The number is compared as 64 bits before it is narrowed: 3000000000 is refused instead of
    // wrapping to a negative. A value written as 5.0 is refused too, since the parser holds it as
    // a float.
    if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
      return engine::Fail(file + ": value \"" + id + "\" is not a 32-bit whole number");
    }
    content.values.emplace_back(id, v.get<std::int32_t>());
  }
  const nlohmann::json& nicks = json->value("nicks", nlohmann::json());
  if (!nicks.is_string()) return engine::Fail(file + ": \"nicks\" does not name the name lists' file");
  auto lists = ReadNicks(resources, nicks.get<std::string>());
  if (!lists) return engine::Fail(lists.ErrorMessage());
  // The name file is read and checked on every load, even when the lists are already filled and
  // the new ones are dropped here.
  if (Data::allNicks.empty()) Data::allNicks = std::move(*lists);
  return content;
}

}  // namespace Orvik::UI::Leaderboard

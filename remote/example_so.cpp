/*
 * Moves ExampleSO's two fields in and out of JSON. FetchData goes through ExampleSaveData::Parse
 * and replaces the fields only after the whole text has passed, so a bad table changes nothing.
 * WriteData emits the same member names that Parse looks up; the two must stay in step.
 */
#include "remote/example_so.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/json_int.h"
#include "remote/json_text_writer.h"

namespace Pellion {
namespace {

bool ReadInt32(const nlohmann::json& j, std::int32_t& out) {
  const std::optional<std::int32_t> v = engine::JsonInt32(j);
  if (!v) return false;
  out = *v;
  return true;
}

}  // namespace

std::optional<ExampleSaveData> ExampleSaveData::Parse(std::string_view text) {
  // The false turns exceptions off: malformed text comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  ExampleSaveData record;
  if (auto it = j.find("variable"); it != j.end() && !ReadInt32(*it, record.variable)) return std::nullopt;
  if (auto it = j.find("variables"); it != j.end()) {
    if (!it->is_array()) return std::nullopt;
    for (const auto& v : *it) {
      std::int32_t n = 0;
      // One bad element rejects the record: [1, "x"] gives nothing, not [1].
      if (!ReadInt32(v, n)) return std::nullopt;
      record.variables.push_back(n);
    }
  }
  return record;
}

void ExampleSO::FetchData(const RemoteConfigObject& remoteConfigObject) {
  auto record = ExampleSaveData::Parse(remoteConfigObject._data);
  if (!record) return;
  // Both fields are replaced, so {"variable": 5} also empties variables.
  variable = record->variable;
  variables.assign(record->variables.begin(), record->variables.end());
}

void ExampleSO::WriteData(JsonTextWriter& out) const {
  out.Key("variable");
  out.Int(variable);
  out.Key("variables");
  out.Ints(variables);
}

}  // namespace Pellion

/*
 * Keeps settings as one JSON object in memory and mirrors it to a file. Load checks the file
 * before any value is taken over, the getters read only memory, and a setter or delete that alters
 * something ends in Changed, which saves when auto-save is on. A damaged file that cannot be moved
 * aside blocks saving for the life of the object, while its values can still be changed in memory.
 */
#include "engine/platform/preferences.h"

#include <cmath>
#include <system_error>

#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/json_int.h"
#include "engine/platform/json_load.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// 4 MiB, passed in place of LoadJsonFile's larger default; a file above it is treated as damaged.
constexpr std::uint64_t kMaxPreferencesBytes = 4u << 20;

// Only the three kinds of value a caller can store; anything else means the file is not ours.
Status CheckValues(const nlohmann::json& values) {
  if (!values.is_object()) return Fail("the top level is not a JSON object");
  for (const auto& [key, value] : values.items()) {
    // One boolean, null, array or nested object makes the whole file count as damaged.
    if (!value.is_string() && !value.is_number()) return Fail("the value of \"" + key + "\" is not a string or number");
  }
  return Success();
}
}  // namespace

Preferences Preferences::Load(fs::path file) {
  Preferences prefs(std::move(file));
  std::error_code ec;
  // Only a file known to be missing ends here. If the query itself fails, the load below goes
  // ahead, so an unreadable file is reported and not taken for a first run.
  if (!fs::exists(prefs.file_, ec) && !ec) return prefs;

  std::string problem;
  if (auto json = LoadJsonFile(prefs.file_, kMaxPreferencesBytes); !json) {
    problem = json.ErrorMessage();
  } else if (auto ok = CheckValues(*json); !ok) {
    problem = prefs.file_.string() + ": " + ok.ErrorMessage();
  } else {
    // Taken over only after CheckValues, so values_ stays an object holding strings and numbers.
    prefs.values_ = std::move(*json);
    return prefs;
  }

  auto aside = MoveAside(prefs.file_);
  if (aside) {
    LogWarning("preferences damaged (", problem, "); moved to ", aside->string(), " and using defaults");
  } else {
    // Without this flag the next change would write nearly empty preferences over the player's old
    // file.
    prefs.mustNotOverwrite_ = true;
    LogWarning("preferences damaged (", problem, ") and ", aside.ErrorMessage(),
               "; using defaults and not saving over it");
  }
  return prefs;
}

bool Preferences::HasKey(std::string_view key) const { return values_.contains(key); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A string, a float or a number outside int32 gives the fallback: a stored 2147483648 is not cut
  // down to fit.
  return JsonInt32(*it).value_or(fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number()) return fallback;
  return it->get<float>();
}

Status Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  // The kind is tested before get_ref, which throws when the value is not a string.
  if (it != values_.end() && it->is_string() && it->get_ref<const std::string&>() == value) return Success();
  values_[std::string(key)] = std::string(value);
  return Changed();
}

Status Preferences::SetInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->is_number_integer() && it->get<std::int64_t>() == value) return Success();
  values_[std::string(key)] = value;
  return Changed();
}

Status Preferences::SetFloat(std::string_view key, float value) {
  // Refused before values_ is touched, so the earlier value of the key stays.
  if (!std::isfinite(value))
    return Fail("cannot store " + std::to_string(value) + " for \"" + std::string(key) + "\": not a finite number");
  auto it = values_.find(key);
  // A stored integer 2 does not count as equal to 2.0f; it is replaced, so the key then holds a
  // float and GetInt gives its fallback.
  if (it != values_.end() && it->is_number_float() && it->get<float>() == value) return Success();
  values_[std::string(key)] = value;
  return Changed();
}

Status Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return Success();
  values_.erase(it);
  return Changed();
}

Status Preferences::DeleteAll() {
  if (values_.empty()) return Success();
  // An explicit empty object, because a default json value is null: it would be written as "null",
  // which CheckValues refuses at the next Load.
  values_ = nlohmann::json::object();
  return Changed();
}

// The change is already in values_ at this point. A failed save does not undo it, so a setter can
// return an error while the getters give the new value.
Status Preferences::Changed() { return autoSave_ ? Save() : Success(); }

Status Preferences::Save() {
  // With auto-save on, setters that change something return this error too.
  if (mustNotOverwrite_) {
    return Fail("not saving preferences: the damaged file " + file_.string() + " could not be moved aside");
  }
  // Strings from outside may hold invalid UTF-8; replace rather than throw.
  std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  auto written = WriteFileAtomic(file_, text);
  // Logged as well as returned, so a failed write leaves a trace even when a setter's caller drops
  // the Status.
  if (!written) LogError("cannot save preferences: ", written.ErrorMessage());
  return written;
}

}  // namespace engine

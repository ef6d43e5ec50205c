/*
 * Loads the three service keys, checks the form of each and keeps those that pass in the static
 * strings of Keys. For each role the environment is asked first and the keys file second, then the
 * value goes through the form check, and only a value without a broken rule reaches its slot. A
 * missing or refused key is logged and counted, and loading goes on with the next role.
 */
#include "services/keys.h"

#include <cctype>

#include "engine/platform/json_load.h"
#include "services/plenara_logger.h"

namespace Quorvel {
namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
// The cast matters: std::isalnum is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool IsTokenChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Tests the half-open range from..to without a bounds check, so callers compare the length first.
// An empty range passes.
template <typename Pred>
bool All(std::string_view s, std::size_t from, std::size_t to, Pred pred) {
  for (std::size_t i = from; i < to; ++i)
    if (!pred(s[i])) return false;
  return true;
}

// The rule broken, or nothing; never quotes the value.
std::string Broken(KeyRole role, std::string_view v) {
  switch (role) {
    case KeyRole::Mediation:
      if (v.size() != 86) return "must be 86 characters long";
      if (!All(v, 0, v.size(), IsTokenChar)) return "must hold only letters, digits, '-' and '_'";
      return {};
    case KeyRole::AttributionApi:
      // The length check must stay first, as the lines below index up to 17. In
      // "abcdefghi_0123abcd" the letters fill 0 to 8, '_' is at 9 and the hex digits fill 10 to
      // 17.
      if (v.size() != 18) return "must be 18 characters long (nine lower-case letters, '_', eight hex digits)";
      if (!All(v, 0, 9, IsLower)) return "must begin with nine lower-case letters";
      if (v[9] != '_') return "must have '_' as its tenth character";
      if (!All(v, 10, 18, IsLowerHex)) return "must end with eight lower-case hexadecimal digits";
      return {};
    case KeyRole::AttributionSecret:
      if (v.size() != 32) return "must be 32 characters long";
      if (!All(v, 0, v.size(), IsLowerHex)) return "must hold only lower-case hexadecimal digits";
      return {};
  }
  return "has an unknown role";
}

std::string& Slot(KeyRole role) {
  switch (role) {
    case KeyRole::Mediation:
      return Keys::PLENARA_MEDIATION_KEY;
    case KeyRole::AttributionApi:
      return Keys::PLENARA_ATTRIBUTION_API_KEY;
    case KeyRole::AttributionSecret:
      break;
  }
  return Keys::PLENARA_ATTRIBUTION_SECRET_KEY;
}

}  // namespace

std::string_view Keys::VariableName(KeyRole role) {
  switch (role) {
    case KeyRole::Mediation:
      return "PLENARA_MEDIATION_KEY";
    case KeyRole::AttributionApi:
      return "PLENARA_ATTRIBUTION_API_KEY";
    case KeyRole::AttributionSecret:
      break;
  }
  return "PLENARA_ATTRIBUTION_SECRET_KEY";
}

std::string_view Keys::RoleName(KeyRole role) {
  switch (role) {
    case KeyRole::Mediation:
      return "mediation SDK key";
    case KeyRole::AttributionApi:
      return "attribution API key";
    case KeyRole::AttributionSecret:
      break;
  }
  return "attribution secret key";
}

engine::Status Keys::Check(KeyRole role, std::string_view value) {
  const std::string broken = Broken(role, value);
  if (broken.empty()) return engine::Success();
  return engine::Fail(std::string(RoleName(role)) + " refused: it " + broken);
}

int Keys::Load(const engine::Resources& resources, const engine::EnvLookup& environment) {
  // Clearing first keeps a key from an earlier load from surviving when its replacement is refused
  // or missing.
  Clear();
  // Stays an empty object when the file is absent or unusable, so every lookup in it misses and
  // only the environment can supply keys.
  nlohmann::json file = nlohmann::json::object();
  if (auto path = resources.Locate(kResourcePath)) {
    auto json = engine::LoadJsonFile(*path);
    if (!json) {
      PlenaraLogger::Error("keys file not read: ", json.ErrorMessage());
    } else if (!json->is_object()) {
      PlenaraLogger::Error("keys file ", path->string(), " is not a JSON object; its keys are not used");
    } else {
      file = std::move(*json);
    }
  }
  int refused = 0;
  for (KeyRole role : kKeyRoles) {
    const std::string name(VariableName(role));
    std::string value;
    // A variable that is present wins even when its value is empty; the file is then not asked and
    // the key counts as missing. A file field that is not a string counts as missing too.
    if (auto fromEnv = environment ? environment(name) : std::nullopt) {
      value = *fromEnv;
    } else if (auto it = file.find(name); it != file.end() && it->is_string()) {
      value = it->get<std::string>();
    }
    if (value.empty()) {
      PlenaraLogger::Error(RoleName(role), " missing: put it in ", kResourcePath, " or set ", name);
      ++refused;
      continue;
    }
    if (engine::Status ok = Check(role, value); !ok) {
      PlenaraLogger::Error(ok.ErrorMessage(), " (from ", name, ")");
      ++refused;
      continue;
    }
    Slot(role) = std::move(value);
  }
  return refused;
}

void Keys::Set(KeyRole role, std::string value) { Slot(role) = std::move(value); }
const std::string& Keys::Get(KeyRole role) { return Slot(role); }

void Keys::Clear() {
  for (KeyRole role : kKeyRoles) Slot(role).clear();
}

}  // namespace Quorvel

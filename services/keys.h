#pragma once
// The three service keys of the build: read from the content's keys file ("keys.json",
// development keys), each overridden by an environment variable of its own name. Every key is
// checked for its form before use; a refused key is left empty and logged with its role and the
// rule it breaks, never with its value or any part of it.
#include <array>
#include <string>
#include <string_view>

#include "engine/platform/environment.h"
#include "engine/platform/resources.h"
#include "engine/result.h"

namespace Quorvel {

enum class KeyRole { Mediation, AttributionApi, AttributionSecret };
inline constexpr std::array<KeyRole, 3> kKeyRoles = {KeyRole::Mediation, KeyRole::AttributionApi,
                                                     KeyRole::AttributionSecret};

class Keys {
 public:
  static constexpr std::string_view kResourcePath = "keys.json";

  static inline std::string PLENARA_MEDIATION_KEY;
  static inline std::string PLENARA_ATTRIBUTION_API_KEY;
  static inline std::string PLENARA_ATTRIBUTION_SECRET_KEY;

  /// The variable (and keys-file field) name of a role's key.
  static std::string_view VariableName(KeyRole role);
  /// What the key is, for messages: "mediation SDK key".
  static std::string_view RoleName(KeyRole role);
  /// Success, or the role and the rule broken ("attribution API key refused: ...").
  static engine::Status Check(KeyRole role, std::string_view value);

  /// Reads the keys file (if any) and the environment, checks every key and keeps the good ones.
  /// Returns how many were refused or missing; each is logged.
  static int Load(const engine::Resources& resources, const engine::EnvLookup& environment);
  /// Sets a role's key as given, unchecked; an empty value forgets it (tests).
  static void Set(KeyRole role, std::string value);
  /// The key kept for a role; empty when it was refused or never given.
  static const std::string& Get(KeyRole role);
  /// Forgets every key (tests).
  static void Clear();
};

}  // namespace Quorvel

#pragma once
// Environment variables behind a function, so folder lookups can be tested with a made-up
// environment instead of the process's own.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Returns the variable's value, or nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The process's environment (getenv).
EnvLookup ProcessEnvironment();
/// A fixed environment; every name missing from the map is unset.
EnvLookup FixedEnvironment(std::map<std::string, std::string, std::less<>> values);

}  // namespace engine

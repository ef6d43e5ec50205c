/*
 * Moves three numbers from engine.json into the clock, each checked for presence, type and range.
 * The clock is written only after all three have passed, so a failed call leaves it as it was.
 */
#include "app/ravelock/engine_settings.h"

namespace app {

engine::Status ApplyEngineSettings(const engine::Resources& resources, engine::Clock& clock) {
  constexpr const char* kFile = "engine.json";
  auto json = resources.LoadJson(kFile);
  if (!json) return engine::Fail(json.ErrorMessage());
  const nlohmann::json& j = *json;
  if (!j.is_object()) return engine::Fail(std::string(kFile) + ": expected an object at the top");
  auto number = [&](const char* key, double low, double high, double& out) -> engine::Status {
    auto it = j.find(key);
    if (it == j.end()) return engine::Fail(std::string(kFile) + ": \"" + key + "\" is missing");
    if (!it->is_number()) return engine::Fail(std::string(kFile) + ": \"" + key + "\" must be a number");
    out = it->get<double>();
    // The test is written as a negated "inside", so a NaN, which fails both comparisons, is
    // refused too.
    if (!(out >= low && out <= high)) {
      return engine::Fail(std::string(kFile) + ": \"" + key + "\" must lie in [" + std::to_string(low) + ", " +
                          std::to_string(high) + "]");
    }
    return engine::Success();
  };
  double rate = 0, fixed = 0, maxDelta = 0;
  if (auto s = number("targetFrameRate", 1, 1000, rate); !s) return s;
  if (auto s = number("fixedDeltaTime", 0.001, 1, fixed); !s) return s;
  if (auto s = number("maximumDeltaTime", 0.001, 10, maxDelta); !s) return s;
  // The cast drops the fraction, so 59.9 becomes 59; the lower bound of 1 keeps the result from
  // reaching zero.
  clock.targetFrameRate = static_cast<int>(rate);
  clock.fixedDeltaTime = static_cast<float>(fixed);
  clock.maximumDeltaTime = static_cast<float>(maxDelta);
  return engine::Success();
}

}  // namespace app

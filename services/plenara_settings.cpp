/*
 * Reads the settings asset from JSON and keeps the one loaded copy for the whole program.
 * UseResources names the place to look, the first Instance() call runs Find, and Find hands the
 * chosen JSON to FromJson, which stops at the first bad field. The outcome, good or bad, stays in
 * the file's globals until UseResources or SetInstance changes them.
 */
#include "services/plenara_settings.h"

#include <cmath>

#include "engine/log.h"

namespace Quorvel {
namespace {

std::unique_ptr<PlenaraSettings> gInstance;
// Stays true after a failed look-up too, so a missing or bad asset is searched for and logged
// once, not on every Instance() call.
bool gLookedUp = false;
const engine::Resources* gResources = nullptr;

bool IsSettings(const nlohmann::json& j) {
  return j.is_object() && j.contains("type") && j["type"] == PlenaraSettings::kTypeName;
}

}  // namespace

engine::Result<PlenaraSettings> PlenaraSettings::FromJson(const nlohmann::json& j, std::string_view source) {
  PlenaraSettings s;
  const std::string where = std::string(source) + ": ";
  if (!IsSettings(j)) return engine::Fail(where + "type: must be \"PlenaraSettings\"");
  // Checked before the reads below because value() throws on a present key of another type; an
  // absent key keeps its default.
  for (const char* key : {"initializeOnLaunch", "isTestMode"}) {
    if (j.contains(key) && !j[key].is_boolean()) return engine::Fail(where + key + ": must be true or false");
  }
  s.initializeOnLaunch = j.value("initializeOnLaunch", s.initializeOnLaunch);
  s.isTestMode = j.value("isTestMode", s.isTestMode);
  if (j.contains("initializationDelay")) {
    const auto& v = j["initializationDelay"];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
      return engine::Fail(where + "initializationDelay: must be a number of seconds, 0 or more");
    s.initializationDelay = v.get<float>();
  }
  if (j.contains("logLevel")) {
    // A value that is not a string becomes nullopt and is refused like an unknown name.
    auto level = j["logLevel"].is_string() ? ParseLogLevelName(j["logLevel"].get<std::string>()) : std::nullopt;
    if (!level) return engine::Fail(where + "logLevel: must be None, Error, Warning, Info or Debug");
    s.logLevel = *level;
  }
  for (auto [key, field] :
       {std::pair{"gameId", &PlenaraSettings::gameId}, std::pair{"companyLogo", &PlenaraSettings::companyLogo},
        std::pair{"gameSceneName", &PlenaraSettings::gameSceneName}}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_string()) return engine::Fail(where + key + ": must be a text");
    s.*field = j[key].get<std::string>();
  }
  // A null counts as absent: AdSettings() then gives nullptr, although the member still holds its
  // defaults.
  s.hasAdSettings = j.contains("adSettings") && !j["adSettings"].is_null();
  if (s.hasAdSettings) {
    auto ads = AdSettings::FromJson(j["adSettings"], source);
    if (!ads) return engine::Fail(ads.ErrorMessage());
    s.adSettings = std::move(*ads);
  }
  return s;
}

engine::Result<PlenaraSettings> PlenaraSettings::Find(const engine::Resources& resources) {
  // A file at this path settles the matter: if it is bad, its error is returned without falling
  // back to the search.
  if (resources.Exists(kResourcePath)) {
    auto json = resources.LoadJson(kResourcePath);
    if (!json) return engine::Fail(json.ErrorMessage());
    auto path = resources.Locate(kResourcePath);
    return FromJson(*json, path ? path->filename().string() : std::string(kResourcePath));
  }
  engine::LogInfo("NOT found, search all");
  std::vector<std::pair<std::string, nlohmann::json>> found;
  for (const std::string& file : resources.List(".json")) {
    auto json = resources.LoadJson(file);
    // Files that cannot be loaded or have another type do not count towards the one match.
    if (json && IsSettings(*json)) found.emplace_back(file, std::move(*json));
  }
  if (found.size() != 1) {
    return engine::Fail("Found 0 or multiple " + std::string(kTypeName) +
                        "s in Resources folder. There should only be one.");
  }
  return FromJson(found[0].second, found[0].first);
}

PlenaraSettings* PlenaraSettings::Instance() {
  if (!gLookedUp) {
    // Set even when no resources were given; a later UseResources clears it again.
    gLookedUp = true;
    if (gResources) {
      auto found = Find(*gResources);
      if (found) {
        gInstance = std::make_unique<PlenaraSettings>(std::move(*found));
      } else {
        engine::LogError(found.ErrorMessage());
      }
    }
  }
  return gInstance.get();
}

const AdSettings& PlenaraSettings::CurrentAdSettings() {
  // Static so that the returned reference stays valid. A reference into the loaded asset lasts
  // until UseResources or SetInstance replaces it.
  static const Quorvel::AdSettings kDefaults;
  const PlenaraSettings* s = Instance();
  return s && s->AdSettings() ? *s->AdSettings() : kDefaults;
}

PlenaraSettings* PlenaraSettings::Loaded() { return gInstance.get(); }

void PlenaraSettings::UseResources(const engine::Resources* resources) {
  gResources = resources;
  gLookedUp = false;
  gInstance.reset();
}

const engine::Resources* PlenaraSettings::UsedResources() { return gResources; }

void PlenaraSettings::SetInstance(std::unique_ptr<PlenaraSettings> settings) {
  gInstance = std::move(settings);
  gLookedUp = gInstance != nullptr;
}

}  // namespace Quorvel

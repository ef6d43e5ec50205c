/*
 * Downloads a fixed list of JSON tables, keeps the good ones on disk and hands them to the data
 * assets. Create loads the kept tables and starts a collection: one routine per table, all sharing
 * a Collection record. Each routine waits for its answer and passes it to TakeAnswer, which checks
 * and stores it; the last answer of a collection triggers Settle, which logs one summary and saves
 * if something changed. TableToApply is the way out to the assets and checks a table again before
 * use.
 */
#include "remote/remote_config.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/scene_object.h"

namespace Pellion {

// Pairs of key and path, 42 in all. The path is joined to the address as it stands, so any
// separator must already end the address. The order matters too: Settle lists failed keys in it.
const std::vector<std::pair<std::string, std::string>> RemoteConfig::dataPaths = [] {
  std::vector<std::pair<std::string, std::string>> paths = {{"Economy", "Ravelock/GameEconomy.json"},
                                                            {"AdsPeriod", "Ravelock/AdsPeriod.json"}};
  for (int i = 0; i <= 22; ++i) {
    const std::string key = "GearPart" + std::to_string(i);
    paths.emplace_back(key, "Ravelock/" + key + ".json");
  }
  for (const char* key : {"GearPartMAIN", "GearUnlockProgress", "GearTable0tutorial"})
    paths.emplace_back(key, std::string("Ravelock/") + key + ".json");
  for (int i = 1; i <= 11; ++i) {
    const std::string key = "GearTable" + std::to_string(i);
    paths.emplace_back(key, "Ravelock/" + key + ".json");
  }
  for (const char* key : {"Upgrade_Add", "Upgrade_Income", "IS_Interval"})
    paths.emplace_back(key, std::string("Ravelock/") + key + ".json");
  return paths;
}();

namespace {

// Gives a short text free of the key and the address, so that tables failing for the same cause
// share one reason in Settle.
std::string Reason(const engine::WebResponse& r, std::size_t maxBody) {
  switch (r.error) {
    case engine::WebError::None:
      return "answered";
    case engine::WebError::BadUrl:
      return "bad address";
    case engine::WebError::Offline:
      return "offline";
    case engine::WebError::Connect:
      return "no connection";
    case engine::WebError::Timeout:
      return "timed out";
    case engine::WebError::HttpStatus:
      return "HTTP " + std::to_string(r.status);
    case engine::WebError::TooLarge:
      return "larger than " + std::to_string(maxBody) + " bytes";
    case engine::WebError::TooManyRedirects:
      return "too many redirects";
    case engine::WebError::Transfer:
      return "transfer failed";
  }
  // Reached only by a value outside the cases above.
  return "failed";
}

}  // namespace

// The tally of one collection, shared by its routines. Updated, unchanged, failures and remaining
// always add up to the number of tables once an answer has been taken. Collections may overlap,
// and the number tells their log lines apart.
struct RemoteConfig::Collection {
  std::size_t number = 0;
  std::size_t remaining = 0;
  std::size_t updated = 0;
  std::size_t unchanged = 0;
  std::vector<std::pair<std::string, std::string>> failures;  // key, reason
};

RemoteConfig* RemoteConfig::Create(engine::Scene& scene, RemoteConfigSettings settings) {
  if (instance) return nullptr;
  engine::SceneObject& object = scene.CreateObject(kObjectName);
  object.KeepAcrossScenes();
  RemoteConfig& config = object.AddComponent<RemoteConfig>();
  instance = &config;
  // Must be settled before the container is loaded, since the same folder serves for loading and
  // for saving.
  if (settings.dataFolder.empty()) settings.dataFolder = engine::PersistentDataPath();
  config.configAdress = settings.address;
  config.settings_ = std::move(settings);
  config.client_ = std::make_unique<engine::WebClient>(config.settings_.request);
  config.client_->SetReachable(!config.settings_.offline);
  // Loaded before the first collection starts, because TakeAnswer compares each answer with the
  // kept text to tell updated from unchanged.
  config._container = RemoteConfigContainer::Load(config.settings_.dataFolder);
  if (config.configAdress.empty())
    engine::LogInfo("remote tables: no configuration address is set; playing on the authored tables");
  config.CollectAllRemoteData();
  return &config;
}

RemoteConfigObject& RemoteConfig::GetRemoteObject(std::string_view key) {
  if (instance) return instance->_container.GetObject(key);
  // Without a client, callers share this one object, which the next such call overwrites. Use the
  // reference before asking for another key.
  static RemoteConfigObject none;
  none = RemoteConfigObject(std::string(key), "");
  return none;
}

// Returns a pointer into the container, not a copy, or null when the asset should keep its
// authored values: no client, applying turned off, nothing kept, or a failed check.
const RemoteConfigObject* RemoteConfig::TableToApply(std::string_view key) {
  if (!instance || !instance->settings_.applyRemoteTables) return nullptr;
  const RemoteConfigObject& kept = instance->_container.GetObject(key);
  if (kept.data().empty()) return nullptr;
  const RemoteTableCheck& check = instance->settings_.check;
  // A kept table may have been loaded from disk rather than accepted by TakeAnswer, so it is
  // checked here as well. Without a configured check, the text must at least be a JSON object.
  engine::Status ok = check ? check(key, kept.data()) : CheckJsonObject(key, kept.data());
  if (!ok) {
    std::vector<std::string>& said = instance->refusedKept_;
    // Each refused key is remembered, so the warning appears once per client and not at every
    // level start.
    if (std::find(said.begin(), said.end(), key) == said.end()) {
      said.emplace_back(key);
      engine::LogWarning("remote tables: the kept ", key, " is not used (", WithoutQuotedText(ok.ErrorMessage()),
                         "); the authored table stays");
    }
    return nullptr;
  }
  return &kept;
}

void RemoteConfig::PrepareQuit() {
  if (!instance) return;
  RemoteConfig& config = *instance;
  if (config.inFlight_ > 0) engine::LogDebug("remote tables: quitting with ", config.inFlight_, " requests open");
  config.client_->CancelAll();
  // Stopped routines no longer reach TakeAnswer, which would have counted them down; hence the
  // counter is cleared by hand below.
  config.StopAllRoutines();
  config.inFlight_ = 0;
  // Saves what a half-finished collection brought: if 30 of 42 answers are in, Settle has not run
  // for them.
  if (config.unsaved_) config.Save();
}

void RemoteConfig::OnFrame() { client_->Poll(); }

void RemoteConfig::OnFocusChanged(bool hasFocus) {
  if (!hasFocus) {
    _lostFocus = true;
    return;
  }
  if (_lostFocus) CollectAllRemoteData();
}

void RemoteConfig::OnDestroy() {
  // The client is still null if the component is destroyed before Create has set it up.
  if (client_) client_->CancelAll();
  // Cleared only when it points here, so destroying another component of this type does not
  // disconnect the active one.
  if (instance == this) instance = nullptr;
}

void RemoteConfig::CollectAllRemoteData() {
  if (configAdress.empty()) return;
  auto collection = std::make_shared<Collection>();
  collection->number = ++collections_;
  // Set to the full count before any routine starts. Counting up inside the loop would let an
  // early answer bring it to zero and settle the collection too soon.
  collection->remaining = dataPaths.size();
  for (const auto& [key, path] : dataPaths) {
    // Counts open requests over all collections, unlike remaining, which belongs to one.
    ++inFlight_;
    StartRoutine(GetRemoteData(key, configAdress + path, collection));
  }
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references to temporaries such as the joined address would dangle after the first wait.
engine::Routine RemoteConfig::GetRemoteData(std::string key, std::string uri, std::shared_ptr<Collection> collection) {
  // Shared with the callback, so an answer that arrives after the routine was stopped still has
  // somewhere valid to go.
  auto answer = std::make_shared<std::optional<engine::WebResponse>>();
  client_->Get(uri, [answer](const engine::WebResponse& r) { *answer = r; });
  // The frame keeps `answer` alive; the condition holds only a pointer to it.
  co_await engine::WaitUntil{[got = answer.get()] { return got->has_value(); }};
  // The routine is this component's, so it ends with it: `this` is alive here.
  TakeAnswer(key, **answer, *collection);
}

void RemoteConfig::TakeAnswer(const std::string& key, const engine::WebResponse& answer, Collection& collection) {
  --inFlight_;
  --collection.remaining;
  // A failed or refused answer leaves the kept table untouched; only the reason is recorded.
  if (!answer.Succeeded()) {
    collection.failures.emplace_back(key, Reason(answer, settings_.request.maxBodyBytes));
  } else {
    const RemoteTableCheck& check = settings_.check;
    engine::Status ok = check ? check(key, answer.body) : CheckJsonObject(key, answer.body);
    if (!ok) {
      collection.failures.emplace_back(key, "refused: " + WithoutQuotedText(ok.ErrorMessage()));
    } else {
      // Must be compared before SetRemoteData replaces the old text. The comparison is byte by
      // byte, so a change of layout alone counts as an update.
      const bool changed = _container.GetObject(key).data() != answer.body;
      if (changed) {
        ++collection.updated;
        unsaved_ = true;
      } else {
        ++collection.unchanged;
      }
      _container.SetRemoteData(key, answer.body);
    }
  }
  // Failures count down as well, so a collection settles even when no table arrived.
  if (collection.remaining == 0) Settle(collection);
}

// Builds one line such as "remote tables (collection 2): 1 updated, 39 unchanged, 2 failed:
// AdsPeriod, GearPart3 (timed out)".
void RemoteConfig::Settle(const Collection& collection) {
  std::string line = "remote tables (collection " + std::to_string(collection.number) +
                     "): " + std::to_string(collection.updated) + " updated, " + std::to_string(collection.unchanged) +
                     " unchanged, " + std::to_string(collection.failures.size()) + " failed";
  // One entry per reason, naming its keys in table order.
  std::vector<std::pair<std::string, std::vector<std::string>>> byReason;
  for (const auto& [key, reason] : collection.failures) {
    auto it = std::find_if(byReason.begin(), byReason.end(), [&](const auto& r) { return r.first == reason; });
    if (it == byReason.end()) it = byReason.insert(byReason.end(), {reason, {}});
    it->second.push_back(key);
  }
  bool first = true;
  for (auto& [reason, keys] : byReason) {
    // Answers arrive in any order. Sorting by position in dataPaths puts GearPart2 before
    // GearPart10, which sorting by name would not.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
      auto index = [](const std::string& k) {
        return std::find_if(dataPaths.begin(), dataPaths.end(), [&](const auto& p) { return p.first == k; }) -
               dataPaths.begin();
      };
      return index(a) < index(b);
    });
    line += first ? ": " : "; ";
    first = false;
    for (std::size_t i = 0; i < keys.size(); ++i) line += (i ? ", " : "") + keys[i];
    line += " (" + reason + ")";
  }
  engine::LogInfo(line);
  // Saving waits until here so that a collection costs one write, not one per table.
  if (unsaved_) Save();
}

void RemoteConfig::Save() {
  engine::Status saved = _container.Save(settings_.dataFolder);
  if (!saved) {
    // unsaved_ stays set after a failure, so the next Settle or PrepareQuit tries again.
    engine::LogWarning("remote tables: not kept for the next start: ", saved.ErrorMessage());
    return;
  }
  unsaved_ = false;
}

}  // namespace Pellion

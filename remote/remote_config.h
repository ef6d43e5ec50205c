#pragma once
// The remote-configuration client: asks the configuration server for the game's 42 tables at its
// creation and at each regain of focus after a loss, and keeps every good answer by key. Answers
// arrive through the web client, polled once a frame; a text replaces a key's text only when it
// passes the checks of an authored file of its kind. The kept texts are written to "Remote.dat"
// when a collection has settled with a changed text, and at quit if still unsaved. Level starts
// take them only when the settings ask for it (TableToApply).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/platform/web_client.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "remote/remote_config_container.h"
#include "remote/remote_config_settings.h"

namespace Pellion {

class RemoteConfig : public engine::Component {
 public:
  static constexpr const char* kObjectName = "PellionRemoteConfigManager";

  /// The live client; null until Create.
  static inline RemoteConfig* instance = nullptr;
  /// Key -> path under the configuration folder, in the order requests start.
  static const std::vector<std::pair<std::string, std::string>> dataPaths;

  /// The configuration folder's address; empty: no requests.
  std::string configAdress;
  RemoteConfigContainer _container;
  /// Set at the first loss of focus and never cleared.
  bool _lostFocus = false;

  /// Creates "PellionRemoteConfigManager" with the kept container and starts the first collection.
  /// Null, changing nothing, when a client exists.
  static RemoteConfig* Create(engine::Scene& scene, RemoteConfigSettings settings);
  /// The key's object; without a client an empty object of that key.
  static RemoteConfigObject& GetRemoteObject(std::string_view key);
  /// The key's kept text for a level start, or null: applying is off, nothing is kept, or the
  /// kept text fails its checks (said once per key).
  static const RemoteConfigObject* TableToApply(std::string_view key);
  /// At quit: stops open requests without waiting and writes the container if a text is unsaved.
  static void PrepareQuit();

  void OnFrame() override;
  void OnFocusChanged(bool hasFocus) override;
  void OnDestroy() override;

  std::size_t RequestsInFlight() const { return inFlight_; }
  bool HasUnsavedText() const { return unsaved_; }
  const RemoteConfigSettings& Settings() const { return settings_; }

 private:
  struct Collection;

  void CollectAllRemoteData();
  engine::Routine GetRemoteData(std::string key, std::string uri, std::shared_ptr<Collection> collection);
  void TakeAnswer(const std::string& key, const engine::WebResponse& answer, Collection& collection);
  void Settle(const Collection& collection);
  void Save();

  RemoteConfigSettings settings_;
  std::unique_ptr<engine::WebClient> client_;
  std::size_t inFlight_ = 0;
  std::size_t collections_ = 0;
  bool unsaved_ = false;
  std::vector<std::string> refusedKept_;  // kept texts already said to fail their checks
};

}  // namespace Pellion

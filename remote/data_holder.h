#pragma once
// The base of the data assets that can take their values from a remote JSON table. LoadRemoteData
// is the hook the game calls at each level start: the assets keep their authored values unless the
// remote-configuration client is set to apply its kept tables.
#include <string>

#include "remote/remote_config_object.h"

namespace Pellion {

class JsonTextWriter;

class DataHolder {
 public:
  DataHolder() = default;
  explicit DataHolder(std::string remoteKey) : key(std::move(remoteKey)) {}
  virtual ~DataHolder() = default;

  /// The key of the remote file that feeds this asset ("GearPart3").
  std::string key;

  /// Called on every data asset at a level start: takes the key's kept table when the client
  /// applies them (RemoteConfig::TableToApply); otherwise leaves every field as it is.
  void LoadRemoteData();

  /// Parses remoteConfigObject's text into the asset's fields; the base has no fields.
  virtual void FetchData(const RemoteConfigObject& remoteConfigObject) { (void)remoteConfigObject; }

  /// Writes the asset's fields as the members of its remote file, under the names FetchData reads,
  /// into the object the writer has open; the base has none.
  virtual void WriteData(JsonTextWriter& out) const { (void)out; }

 private:
  void UpdateFromRemoteData() {}
};

}  // namespace Pellion

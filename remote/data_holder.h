#pragma once
// The base of the data assets that can take their values from a remote JSON table. The assets keep
// their authored values: LoadRemoteData is the hook the game calls at start-up, and it changes
// nothing until the remote tables are wired to the assets.
#include <string>

#include "remote/remote_config_object.h"

namespace Pellion {

class DataHolder {
 public:
  DataHolder() = default;
  explicit DataHolder(std::string remoteKey) : key(std::move(remoteKey)) {}
  virtual ~DataHolder() = default;

  /// The key of the remote file that feeds this asset ("GearPart3").
  std::string key;

  /// Called on every data asset at initialisation; leaves every field as authored.
  void LoadRemoteData() {}

  /// Parses remoteConfigObject's text into the asset's fields; the base has no fields.
  virtual void FetchData(const RemoteConfigObject& remoteConfigObject) { (void)remoteConfigObject; }

 private:
  void UpdateFromRemoteData() {}
};

}  // namespace Pellion

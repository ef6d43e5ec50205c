#pragma once
// The remote-configuration cache "/Remote.dat": one RemoteConfigObject per key, in the order each
// key was first asked for or filled. The list never shrinks.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/save_library.h"
#include "engine/result.h"
#include "nrbf/list.h"
#include "nrbf/record.h"
#include "remote/remote_config_object.h"

namespace Pellion {

struct RemoteConfigContainer {
  static constexpr const char* kFileName = "Remote.dat";

  nrbf::List<RemoteConfigObject> remoteObjects;

  /// The object of `key` (ordinal comparison, first match); a key never seen is appended with data
  /// "" and no subscribers. The reference holds until the next key is appended.
  RemoteConfigObject& GetObject(std::string_view key);
  /// Replaces the key's data (appending the key if new), then raises its event once.
  void SetRemoteData(std::string_view key, std::string data);
  /// Writes the container to folder / "Remote.dat" crash-safely; subscribers are not stored.
  engine::Status Save(const std::filesystem::path& folder) const;
  /// The container kept in folder / "Remote.dat", or an empty one. Only this record and its object
  /// list are read: any other class, a stored event with subscribers or damage sets the file aside
  /// (logged, as every damaged save). A null list reads as empty and null entries are skipped.
  static RemoteConfigContainer Load(const std::filesystem::path& folder);

  friend bool operator==(const RemoteConfigContainer&, const RemoteConfigContainer&) = default;
};

constexpr auto DescribeRecord(nrbf::Tag<RemoteConfigContainer>) {
  return nrbf::Record<RemoteConfigContainer>("Pellion.RemoteConfigContainer", kSaveLibrary,
                                             nrbf::Field("remoteObjects", &RemoteConfigContainer::remoteObjects));
}

}  // namespace Pellion

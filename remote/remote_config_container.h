#pragma once
// The remote-configuration cache "/Remote.dat": one RemoteConfigObject per key. The update event
// of an object is saved as an empty delegate (subscribers are never stored).
#include <string>

#include "core/save_library.h"
#include "nrbf/list.h"
#include "nrbf/record.h"

namespace Pellion {

struct RemoteConfigObject {
  std::string _key;
  std::string _data;
  friend bool operator==(const RemoteConfigObject&, const RemoteConfigObject&) = default;
};

struct RemoteConfigContainer {
  nrbf::List<RemoteConfigObject> remoteObjects;
  friend bool operator==(const RemoteConfigContainer&, const RemoteConfigContainer&) = default;
};

constexpr auto DescribeRecord(nrbf::Tag<RemoteConfigObject>) {
  return nrbf::Record<RemoteConfigObject>("Pellion.RemoteConfigObject", kSaveLibrary,
                                          nrbf::EmptyDelegate("OnRemoteConfigsUpdatedEvent", "System.Action"),
                                          nrbf::Field("_key", &RemoteConfigObject::_key),
                                          nrbf::Field("_data", &RemoteConfigObject::_data));
}

constexpr auto DescribeRecord(nrbf::Tag<RemoteConfigContainer>) {
  return nrbf::Record<RemoteConfigContainer>("Pellion.RemoteConfigContainer", kSaveLibrary,
                                             nrbf::Field("remoteObjects", &RemoteConfigContainer::remoteObjects));
}

}  // namespace Pellion

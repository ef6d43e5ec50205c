#pragma once
// The remote-configuration cache "/Remote.dat": one RemoteConfigObject per key.
#include "core/save_library.h"
#include "nrbf/list.h"
#include "nrbf/record.h"
#include "remote/remote_config_object.h"

namespace Pellion {

struct RemoteConfigContainer {
  nrbf::List<RemoteConfigObject> remoteObjects;
  friend bool operator==(const RemoteConfigContainer&, const RemoteConfigContainer&) = default;
};

constexpr auto DescribeRecord(nrbf::Tag<RemoteConfigContainer>) {
  return nrbf::Record<RemoteConfigContainer>("Pellion.RemoteConfigContainer", kSaveLibrary,
                                             nrbf::Field("remoteObjects", &RemoteConfigContainer::remoteObjects));
}

}  // namespace Pellion
